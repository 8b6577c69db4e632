/*
 * Shows help text in a frameless tool-tip window near a point and closes it on the next key press,
 * a click outside it, or deactivation of the application or of its owner. Popup sizes and places
 * the window and then starts an application-wide event filter through Watch. Hiding or destroying
 * the pop-up removes that filter again, and watching_ keeps the install and the remove paired.
 */
#include "HelpPopup.h"

#include "platform/window/WindowStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTextDocument>
#include <QWindow>
#include <algorithm>

namespace gb {
namespace {

constexpr int kWidth = 340;
constexpr int kMargin = 8;

} // namespace

HelpPopup::HelpPopup() : QTextBrowser(nullptr) {
    // A tool tip window: no frame from the desktop, above its owner, never activated.
    setObjectName(QStringLiteral("HelpPopup"));
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing deletes the pop-up, and its destructor removes the filter if it is still installed.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFrameShape(QFrame::Box);
    setFocusPolicy(Qt::NoFocus);
    setOpenLinks(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(kMargin);
}

HelpPopup::~HelpPopup() { Watch(false); }

void HelpPopup::Popup(const QString& html, QPoint at, QWidget* owner) {
    owner_ = owner ? owner->window() : QApplication::activeWindow();
    // An active modal dialog becomes the owner instead, so the pop-up belongs to it.
    if (QWidget* modal = QApplication::activeModalWidget()) owner_ = modal;
    setHtml(html);

    // As tall as the text at the pop-up's width, within the screen's work area.
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    document()->setTextWidth(kWidth - 2 * frameWidth());
    // The height is the text height plus the frame and 2 pixels, capped at two thirds of the work
    // area (512 for 768), and taller text scrolls.
    const int height = std::min(int(document()->size().height()) + 2 * frameWidth() + 2, area.height() * 2 / 3);
    resize(kWidth, height);
    // std::max keeps clamp's upper bound from falling below its lower one when the pop-up is wider
    // than the area; with an area from 0 to 1023 and a width of 340, x is at most 683.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height)));
    move(at);

    SetOwnerWindow(HandleOf(this), owner_ ? HandleOf(owner_) : 0);
    show();
    raise();
    Watch(true);
}

void HelpPopup::Watch(bool on) {
    if (on == watching_ || !qApp) return;
    watching_ = on;
    if (on) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
}

void HelpPopup::hideEvent(QHideEvent* event) {
    Watch(false);
    QTextBrowser::hideEvent(event);
}

bool HelpPopup::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Any key closes the pop-up; Esc does nothing else.
        const bool escape = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        close();
        // Only Esc is consumed; any other key closes the pop-up and still reaches its target.
        return escape;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Clicks on the pop-up or its children, such as its scroll bar, leave it open.
        if (widget && (widget == this || isAncestorOf(widget))) return false;
        close();
        return false;
    }
    case QEvent::ApplicationStateChange:
        if (QGuiApplication::applicationState() != Qt::ApplicationActive) close();
        return false;
    case QEvent::WindowDeactivate:
        if (watched == owner_) close();
        return false;
    default:
        return false;
    }
}

} // namespace gb
