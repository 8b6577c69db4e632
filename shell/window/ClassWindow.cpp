#include "ClassWindow.h"

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/WindowMessages.h"
#include "platform/draw/ColorRef.h"
#include "platform/window/CaptionLook.h"
#include "platform/window/DeviceContexts.h"
#include "platform/window/SystemMenu.h"
#include "platform/window/WindowCapture.h"
#include "platform/window/WindowStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QRubberBand>
#include <QScreen>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>

namespace gb {
namespace {

constexpr int kAnimationSteps = 10;
constexpr uint32_t kAnimationStepMilliseconds = 15;

QColor Sys(SystemColour colour) { return ToQColor(GetSysColor(SystemColourIndex(colour))); }

// The notification area of this desktop: its lower right corner.
QRect TrayArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return QRect(area.right() - 24, area.bottom() - 24, 24, 24);
}

QRect WindowRectOf(Hwnd window) {
    QWidget* w = WidgetOf(window);
    return w ? w->frameGeometry() : QRect();
}

QRect Between(const QRect& a, const QRect& b, int step) {
    auto mix = [&](int x, int y) { return x + (y - x) * step / kAnimationSteps; };
    return QRect(QPoint(mix(a.left(), b.left()), mix(a.top(), b.top())),
                 QPoint(mix(a.right(), b.right()), mix(a.bottom(), b.bottom())));
}


// A caption that is wider than its bar is drawn in a smaller type, down to a least size,
// so that it reads whole on one line; a caption of several words that still does not
// fit wraps between its words where the bar has room for more lines (a narrow title
// strip, whose buttons sit at its top). A word is never broken ("Glimm" / "erbox"); what
// still does not fit ends in an ellipsis, as caption bars do.
void DrawCaptionText(QPainter& p, const QRect& area, QFont font, const QString& title) {
    // A single word may take a smaller type than a caption of words, which can wrap.
    // (The type may be given in points or in pixels.)
    const double kLeastPoints = title.contains(' ') ? 6.5 : 5.0;
    const int kLeastPixels = title.contains(' ') ? 9 : 7;
    for (;;) {
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(title) <= area.width()) {
            p.setFont(font);
            p.drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, title);
            return;
        }
        const bool least = font.pointSizeF() > 0 ? font.pointSizeF() - 0.5 < kLeastPoints : font.pixelSize() - 1 < kLeastPixels;
        if (least) {
            // At the least size a bold caption tries in plain type, then narrower type.
            if (font.bold()) {
                font.setBold(false);
            } else if (font.stretch() == QFont::AnyStretch || font.stretch() > QFont::Condensed) {
                font.setStretch(QFont::Condensed);
            } else {
                break;
            }
        } else if (font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() - 0.5);
        } else {
            font.setPixelSize(font.pixelSize() - 1);
        }
    }
    const QFontMetrics metrics(font);
    const int flags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap;
    const QRect lines = area.adjusted(0, 0, 0, -metrics.descent());
    const QRect needed = metrics.boundingRect(lines, flags, title);
    const bool wordsFit = area.height() >= 2 * metrics.height() && lines.contains(needed);
    // Word wrap breaks a word that is wider than the bar by itself: only whole words.
    bool wordsWhole = true;
    for (const QString& word : title.split(' ', Qt::SkipEmptyParts)) wordsWhole = wordsWhole && metrics.horizontalAdvance(word) <= area.width();
    p.setFont(font);
    if (wordsFit && wordsWhole) {
        p.drawText(lines, flags, title);
        return;
    }
    const QString shown = metrics.elidedText(title, Qt::ElideRight, area.width());
    p.drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
}

} // namespace

void ClassWindow::Animate(const QRect& from, const QRect& to) {
    frames_.clear();
    QRubberBand band(QRubberBand::Rectangle);
    // Where the desktop uncovers the growing band before it is painted, it shows the
    // band's own colour rather than a white slab.
    const QColor fill = band.palette().color(QPalette::Highlight).lighter(160);
    SetUncoveredColour(HandleOf(&band), uint32_t(fill.red()) | uint32_t(fill.green()) << 8 | uint32_t(fill.blue()) << 16);
    for (int step = 0; step <= kAnimationSteps; ++step) {
        QRect r = Between(from, to, step);
        frames_.push_back(r);
        band.setGeometry(r.normalized());
        band.show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        Sleep(kAnimationStepMilliseconds);
    }
}

void ClassWindow::Appear(bool FromTray, int16_t Left, int16_t Top, int16_t Width, int16_t Height) {
    QRect from = FromTray ? TrayArea() : QRect(QPoint(Left, Top), QPoint(Left + Width - 1, Top + Height - 1));
    Animate(from, WindowRectOf(hWnd));
}

void ClassWindow::Leave(bool ToTray, int16_t Left, int16_t Top, int16_t Width, int16_t Height) {
    QRect to = ToTray ? TrayArea() : QRect(QPoint(Left, Top), QPoint(Left + Width - 1, Top + Height - 1));
    Animate(WindowRectOf(hWnd), to);
}

void ClassWindow::Flash(bool Invert) {
    QWidget* w = WidgetOf(hWnd);
    if (!w) return;
    // Each flash shows the other look; false gives the caption its own look back.
    flashed_ = Invert ? !flashed_ : false;
    const bool active = w->window()->isActiveWindow();
    ShowCaptionLook(hWnd, flashed_ ? !active : active);
}

void ClassWindow::DisableQuitButton() {
    if (!IsWindow(hWnd)) return;
    std::vector<SystemMenuItem> items = GetSystemMenuItems(hWnd);
    for (SystemMenuItem& item : items)
        if (item.id == SC_CLOSE) item = SystemMenuItem{0, item.text.substr(0, 255), true};
    SetSystemMenuItems(hWnd, items);
}

void ClassWindow::Move() {
    ReleaseCapture();
    SendMessage(hWnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void ClassWindow::SetAlwaysVisible(bool Value) {
    SetTopmost(hWnd, Value);
    alwaysVisible_ = Value;
}

void ClassWindow::RemoveCommand(unsigned command) {
    if (!IsWindow(hWnd)) return;
    std::vector<SystemMenuItem> items = GetSystemMenuItems(hWnd);
    items.erase(std::remove_if(items.begin(), items.end(), [&](auto& i) { return i.id == command; }), items.end());
    SetSystemMenuItems(hWnd, items);
}

void ClassWindow::EffectAgainstMovable() { RemoveCommand(SC_MOVE); }
void ClassWindow::EffectAgainstSizable() { RemoveCommand(SC_SIZE); }
void ClassWindow::BreakEffects() { RevertSystemMenu(hWnd); }

void ClassWindow::DrawTitle(int16_t Left, int16_t Top, int16_t Width, int16_t Height, int32_t Style) {
    QWidget* w = WidgetOf(hWnd);
    QString title = w ? w->window()->windowTitle() : QString();
    QIcon icon = w ? w->window()->windowIcon() : QIcon();
    PaintOnDeviceContext(hDC, [&](QPainter& p) {
        QRect r(Left, Top, Width, Height);
        bool active = Style & 0x1;
        QColor start = Sys(active ? ColorActiveCaption : ColorInactiveCaption);
        if (Style & 0x20) {
            QLinearGradient gradient(r.topLeft(), r.topRight());
            gradient.setColorAt(0, start);
            gradient.setColorAt(1, Sys(active ? ColorGradientActiveCaption : ColorGradientInactiveCaption));
            p.fillRect(r, gradient);
        } else {
            p.fillRect(r, start);
        }
        QRect text = r.adjusted(2, 0, -2, 0);
        if ((Style & 0x4) && !icon.isNull()) {
            int side = std::min(16, r.height() - 2);
            p.drawPixmap(QRect(text.left(), r.top() + (r.height() - side) / 2, side, side), icon.pixmap(side, side));
            text.setLeft(text.left() + side + 2);
        }
        if (Style & 0x8) {
            QFont font = p.font();
            font.setBold(true);
            if (Style & 0x2) font.setPointSizeF(font.pointSizeF() * 0.85);
            p.setFont(font);
            p.setPen(Sys(active ? ColorCaptionText : ColorInactiveCaptionText));
            DrawCaptionText(p, text, font, title);
        }
    });
}

void ClassWindow::DrawFormControl(int16_t Left, int16_t Top, int16_t Width, int16_t Height, int32_t Group,
                                  int32_t Member) {
    QStyle* style = QApplication::style();
    PaintOnDeviceContext(hDC, [&](QPainter& p) {
        QRect r(Left, Top, Width, Height);
        QStyleOptionButton option;
        option.rect = r;
        option.palette = QApplication::palette();
        option.state = QStyle::State_Enabled;
        if (Member & 0x100) option.state &= ~QStyle::State_Enabled;
        if (Member & 0x200) option.state |= QStyle::State_Sunken;
        option.state |= Member & 0x400 ? QStyle::State_On : QStyle::State_Off;
        int kind = Member & 0xFF;
        switch (Group) {
        case 1: { // caption buttons: close, minimise, maximise, restore, help
            static const QStyle::StandardPixmap icons[] = {QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarMinButton,
                                                           QStyle::SP_TitleBarMaxButton, QStyle::SP_TitleBarNormalButton,
                                                           QStyle::SP_TitleBarContextHelpButton};
            style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &p);
            QIcon icon = style->standardIcon(icons[std::clamp(kind, 0, 4)]);
            icon.paint(&p, r.adjusted(2, 2, -2, -2));
            break;
        }
        case 2: // menu marks: arrow, check, bullet
            style->drawPrimitive(kind == 0 ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorMenuCheckMark, &option, &p);
            break;
        case 3: { // scroll arrows: up, down, left, right
            static const QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown,
                                                              QStyle::PE_IndicatorArrowLeft, QStyle::PE_IndicatorArrowRight};
            style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &p);
            style->drawPrimitive(arrows[std::clamp(kind, 0, 3)], &option, &p);
            break;
        }
        case 4: // buttons: check box, radio button, push button
            if ((kind & 0x10) == 0x10) style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &p);
            else if (kind & 0x4) style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &p);
            else style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p);
            break;
        default:
            break;
        }
    });
}

void ClassWindow::DrawPanel(int16_t Left, int16_t Top, int16_t Width, int16_t Height, int32_t Style, int32_t Direction) {
    PaintOnDeviceContext(hDC, [&](QPainter& p) {
        QRect r(Left, Top, Width, Height);
        // One ring of the edge: light on the top and left, dark on the bottom and right.
        auto ring = [&](const QRect& q, const QColor& light, const QColor& dark) {
            if (Direction & 0x2) p.fillRect(q.left(), q.top(), q.width(), 1, light);
            if (Direction & 0x1) p.fillRect(q.left(), q.top(), 1, q.height(), light);
            if (Direction & 0x8) p.fillRect(q.left(), q.bottom(), q.width(), 1, dark);
            if (Direction & 0x4) p.fillRect(q.right(), q.top(), 1, q.height(), dark);
        };
        if (Style & 0x1) ring(r, Sys(Color3DLight), Sys(Color3DDarkShadow));
        if (Style & 0x2) ring(r, Sys(ColorButtonShadow), Sys(ColorButtonHighlight));
        QRect inner = r.adjusted(1, 1, -1, -1);
        if (Style & 0x4) ring(inner, Sys(ColorButtonHighlight), Sys(ColorButtonShadow));
        if (Style & 0x8) ring(inner, Sys(Color3DDarkShadow), Sys(Color3DLight));
    });
}

void ClassWindow::DrawFocus(int16_t Left, int16_t Top, int16_t Width, int16_t Height) {
    PaintOnDeviceContext(hDC, [&](QPainter& p) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        p.setPen(pen);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.drawRect(QRect(Left, Top, Width - 1, Height - 1));
    });
}

void ClassWindow::PaintDesktop() {
    PaintOnDeviceContext(hDC, [&](QPainter& p) { p.fillRect(p.viewport(), Sys(ColorDesktop)); });
}

} // namespace gb
