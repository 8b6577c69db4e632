/*
 * Emulates per-window style words on Qt widgets. Each handle's words live in a static map, created
 * on first access and erased when the widget is destroyed. Until a style word is first written,
 * reads are derived from the widget; afterwards the stored words are returned with the live bits
 * (visible, disabled, minimized, maximized, topmost) overlaid from the widget. Writes store the
 * word, then push its meaningful bits onto the widget, its frame and any StyledWindow. The
 * remaining functions act on top-level windows only.
 */
#include "WindowStyle.h"

#include "platform/Desktop.h"

#include "platform/X11Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QPointer>
#include <QWindow>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <unordered_map>

namespace gb {
namespace {

// While styled is false, style and exStyle are not read and derived values are used instead; id is
// kept independently of styled.
struct Words {
    bool styled = false;
    uint32_t style = 0, exStyle = 0, id = 0;
};

std::unordered_map<Hwnd, Words>& AllWords() {
    static std::unordered_map<Hwnd, Words> words;
    return words;
}

Words& WordsOf(Hwnd window, QWidget* widget) {
    auto [it, fresh] = AllWords().try_emplace(window);
    // The connection is made only when the entry is created; the lambda captures just the handle,
    // so the entry goes with the widget and a later reuse of that handle starts fresh.
    if (fresh) QObject::connect(widget, &QObject::destroyed, [window] { AllWords().erase(window); });
    return it->second;
}

// The loop stops at the first radio button in child order: with children [label, radio A, radio
// B], A gets true and B false.
bool FirstOptionOfParent(QWidget* w) {
    if (!qobject_cast<QRadioButton*>(w) || !w->parentWidget()) return false;
    for (QObject* sibling : w->parentWidget()->children())
        if (qobject_cast<QRadioButton*>(sibling)) return sibling == w;
    return false;
}

uint32_t DerivedStyle(QWidget* w) {
    uint32_t style = w->isWindow() ? WS_CAPTION | WS_SYSMENU | WS_THICKFRAME : WS_CHILD | WS_CLIPSIBLINGS;
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        // Only the checked button of a radio group is a tab stop; its focus policy is ignored.
        if (radio->isChecked()) style |= WS_TABSTOP;
        if (FirstOptionOfParent(w)) style |= WS_GROUP;
    } else if (w->focusPolicy() & Qt::TabFocus) {
        style |= WS_TABSTOP;
    }
    if (auto* frame = qobject_cast<QFrame*>(w)) {
        // A sunken frame with a shape returns before the Box test, because DerivedExStyle reports
        // its edge as WS_EX_CLIENTEDGE instead of WS_BORDER.
        if (frame->frameShadow() == QFrame::Sunken && frame->frameShape() != QFrame::NoFrame) return style;
        if (frame->frameShape() == QFrame::Box) style |= WS_BORDER;
    }
    return style;
}

uint32_t DerivedExStyle(QWidget* w) {
    uint32_t ex = 0;
    if (auto* frame = qobject_cast<QFrame*>(w))
        if (frame->frameShape() != QFrame::NoFrame && frame->frameShadow() == QFrame::Sunken) ex |= WS_EX_CLIENTEDGE;
    return ex;
}

// A client edge wins over a border, and neither bit clears the frame; widgets that are not QFrames
// are left as they are.
void ApplyFrame(QWidget* w, uint32_t style, uint32_t ex) {
    auto* frame = qobject_cast<QFrame*>(w);
    if (!frame) return;
    if (ex & WS_EX_CLIENTEDGE) {
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Sunken);
    } else if (style & WS_BORDER) {
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Plain);
        frame->setLineWidth(1);
    } else {
        frame->setFrameShape(QFrame::NoFrame);
    }
}

} // namespace

uint32_t GetWindowLong(Hwnd window, int index) {
    QWidget* w = WidgetOf(window);
    if (!w) return 0;
    Words& words = WordsOf(window, w);
    switch (index) {
    case GWL_ID:
        return words.id;
    case GWL_STYLE: {
        uint32_t style = words.styled ? words.style : DerivedStyle(w);
        // Live bits are cleared and recomputed from the widget on each read, so a word stored
        // while hidden reads visible once the widget is shown.
        style &= ~(WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE);
        if (!w->isHidden()) style |= WS_VISIBLE;
        if (w->testAttribute(Qt::WA_ForceDisabled)) style |= WS_DISABLED;
        if (w->isWindow() && w->isMinimized()) style |= WS_MINIMIZE;
        if (w->isWindow() && w->isMaximized()) style |= WS_MAXIMIZE;
        return style;
    }
    case GWL_EXSTYLE: {
        uint32_t ex = words.styled ? words.exStyle : DerivedExStyle(w);
        ex &= ~uint32_t(WS_EX_TOPMOST);
        if (w->isWindow() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) ex |= WS_EX_TOPMOST;
        return ex;
    }
    default:
        return 0;
    }
}

uint32_t SetWindowLong(Hwnd window, int index, uint32_t value) {
    QWidget* w = WidgetOf(window);
    if (!w) return 0;
    // Read first, so the caller gets the value as it read before this call, derived bits included.
    uint32_t previous = GetWindowLong(window, index);
    Words& words = WordsOf(window, w);
    if (index == GWL_ID) {
        words.id = value;
        return previous;
    }
    if (index != GWL_STYLE && index != GWL_EXSTYLE) return 0;
    // The first write snapshots both words, so changing one keeps the other as it read: setting
    // GWL_EXSTYLE first leaves style holding the derived style.
    if (!words.styled) {
        words.style = GetWindowLong(window, GWL_STYLE);
        words.exStyle = GetWindowLong(window, GWL_EXSTYLE);
        words.styled = true;
    }
    (index == GWL_STYLE ? words.style : words.exStyle) = value;
    uint32_t style = words.style, ex = words.exStyle;
    if (index == GWL_STYLE) {
        if (bool(style & WS_DISABLED) != w->testAttribute(Qt::WA_ForceDisabled)) w->setEnabled(!(style & WS_DISABLED));
        // Radio buttons are skipped because their tab stop follows the checked state, not the
        // focus policy.
        if (!qobject_cast<QRadioButton*>(w) && bool(style & WS_TABSTOP) != bool(w->focusPolicy() & Qt::TabFocus))
            w->setFocusPolicy(style & WS_TABSTOP ? Qt::FocusPolicy(w->focusPolicy() | Qt::TabFocus)
                                                 : Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
    } else if (w->isWindow() && bool(ex & WS_EX_TOPMOST) != w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        SetTopmost(window, ex & WS_EX_TOPMOST);
    }
    ApplyFrame(w, style, ex);
    if (auto* styled = dynamic_cast<StyledWindow*>(w)) styled->WindowStyleChanged(style, ex);
    // Visibility is applied last, after the frame and StyledWindow updates, and only when it
    // really changes.
    if (index == GWL_STYLE && bool(style & WS_VISIBLE) == w->isHidden()) w->setVisible(style & WS_VISIBLE);
    return previous;
}

void SetTopmost(Hwnd window, bool topmost) {
    QWidget* w = WidgetOf(window);
    if (!w || !w->isWindow()) return;
    Words& words = WordsOf(window, w);
    // Without a stored word nothing is recorded, and reads keep following the real flag.
    if (NativeWayland()) {
        // A Wayland compositor keeps no client's window above the others at its wish,
        // and changing the flag would make a new native window the compositor places
        // anew: the style word alone remembers the choice.
        if (words.styled) words.exStyle = topmost ? words.exStyle | WS_EX_TOPMOST : words.exStyle & ~uint32_t(WS_EX_TOPMOST);
        return;
    }
    if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost) return;
    bool visible = w->isVisible();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    // Qt hides a shown widget when its window flags change, so it is shown again.
    if (visible) w->show();
    if (words.styled) words.exStyle = topmost ? words.exStyle | WS_EX_TOPMOST : words.exStyle & ~uint32_t(WS_EX_TOPMOST);
}

void SetLayered(Hwnd window, bool layered) {
    QWidget* w = WidgetOf(window);
    if (!w || !w->isWindow()) return;
    // Goes through SetWindowLong so the stored word, ApplyFrame and StyledWindow all see the
    // change.
    const uint32_t ex = GetWindowLong(window, GWL_EXSTYLE);
    SetWindowLong(window, GWL_EXSTYLE, layered ? ex | WS_EX_LAYERED : ex & ~uint32_t(WS_EX_LAYERED));
}

void SetWindowAlpha(Hwnd window, int alpha) {
    QWidget* w = WidgetOf(window);
    if (!w || !w->isWindow()) return;
    // Clamped to 0..255 first; 128 gives an opacity of about 0.502.
    w->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
}

void SetOwnerWindow(Hwnd window, Hwnd owner) {
    QWidget* w = WidgetOf(window);
    if (!w || !w->isWindow()) return;
    QWidget* o = owner ? WidgetOf(owner) : nullptr;
    // winId() creates the native window, so windowHandle() is not null below.
    w->winId(); // the window needs its platform window to carry an owner
    if (o) o->winId();
    // An owner that is not a top-level window, or a handle with no widget, counts as no owner.
    QWindow* ownerWindow = o && o->isWindow() ? o->windowHandle() : nullptr;
    w->windowHandle()->setTransientParent(ownerWindow);
    // The desktop learns of the owner when the window is next shown; a window already
    // on the screen gets the hint now.
    if (w->isVisible()) X11SetOwnerHint(w->winId(), ownerWindow ? o->winId() : 0);
}

void WaitUntilOnScreen(Hwnd window, int timeoutMs) {
    QWidget* w = WidgetOf(window);
    if (!w || !w->isWindow() || !w->isVisible()) return;
    QPointer<QWidget> alive(w);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Ends on any non-zero answer or at the timeout; each pass runs pending events for at most
        // 10 ms.
        const int shown = X11WindowShownAt(w->winId(), w->width(), w->height());
        if (shown != 0 || waited.elapsed() >= timeoutMs) break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        // Running events may destroy or hide the window; the QPointer catches destruction before w
        // is used again.
        if (!alive || !w->isVisible()) return;
    }
    // The uncovered parts are now announced; let the window take note of them first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SetUncoveredColour(Hwnd window, uint32_t rgb) {
    QWidget* w = WidgetOf(window);
    if (!w || !w->isWindow()) return;
    // Swaps the low and high bytes of the colour: 0x112233 becomes 0x332211.
    X11SetWindowBackground(w->winId(), ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

} // namespace gb
