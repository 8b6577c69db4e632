/*
 * Turns window messages into Qt events and widget calls. SendMessage first checks that the handle
 * maps to a widget, then passes the message to the installed router or to DefaultWindowMessage.
 * DefaultWindowMessage builds mouse and key events through SendMouse and SendKey, reads and writes
 * text through TextOf and SetTextOf, and calls QWidget methods directly for the rest. Every
 * made-up event goes through Deliver, which keeps it in `synthesized` while sendEvent runs, so
 * SynthesizedEvent can report it. RegisterWindowMessage gives out numbers from 0xC000 up, one for
 * each distinct name.
 */
#include "WindowMessages.h"

#include "KeyState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <map>

namespace gb {
namespace {

// Null until SetMessageRouter is called; while it is null, SendMessage falls back to
// DefaultWindowMessage.
MessageRouter router = nullptr;
// The event Deliver is sending right now, or null outside any delivery.
const QEvent* synthesized = nullptr;

// Sends a made-up event, marked so that the window layer lets it through as it is.
bool Deliver(QWidget* widget, QEvent* event) {
    // The outer value is saved and restored, so a handler that itself sends a message reports the
    // inner event while that runs and the outer one again afterwards.
    const QEvent* outer = synthesized;
    synthesized = event;
    QApplication::sendEvent(widget, event);
    synthesized = outer;
    return event->isAccepted();
}

// Example: wParam 0x9 (MK_LBUTTON | MK_CONTROL) gives LeftButton here and ControlModifier from
// ModifiersOf; Alt has no MK_ bit, so it is never set.
Qt::MouseButtons ButtonsOf(WParam wParam) {
    Qt::MouseButtons buttons;
    if (wParam & MK_LBUTTON) buttons |= Qt::LeftButton;
    if (wParam & MK_RBUTTON) buttons |= Qt::RightButton;
    if (wParam & MK_MBUTTON) buttons |= Qt::MiddleButton;
    return buttons;
}

Qt::KeyboardModifiers ModifiersOf(WParam wParam) {
    Qt::KeyboardModifiers modifiers;
    if (wParam & MK_SHIFT) modifiers |= Qt::ShiftModifier;
    if (wParam & MK_CONTROL) modifiers |= Qt::ControlModifier;
    return modifiers;
}

bool SendMouse(QWidget* widget, unsigned message, WParam wParam, LParam lParam) {
    QEvent::Type type;
    Qt::MouseButton button = Qt::NoButton;
    switch (message) {
    case WM_MOUSEMOVE: type = QEvent::MouseMove; break;
    case WM_LBUTTONDOWN: type = QEvent::MouseButtonPress, button = Qt::LeftButton; break;
    case WM_LBUTTONUP: type = QEvent::MouseButtonRelease, button = Qt::LeftButton; break;
    case WM_LBUTTONDBLCLK: type = QEvent::MouseButtonDblClick, button = Qt::LeftButton; break;
    case WM_RBUTTONDOWN: type = QEvent::MouseButtonPress, button = Qt::RightButton; break;
    case WM_RBUTTONUP: type = QEvent::MouseButtonRelease, button = Qt::RightButton; break;
    case WM_RBUTTONDBLCLK: type = QEvent::MouseButtonDblClick, button = Qt::RightButton; break;
    case WM_MBUTTONDOWN: type = QEvent::MouseButtonPress, button = Qt::MiddleButton; break;
    case WM_MBUTTONUP: type = QEvent::MouseButtonRelease, button = Qt::MiddleButton; break;
    case WM_MBUTTONDBLCLK: type = QEvent::MouseButtonDblClick, button = Qt::MiddleButton; break;
    default: return false;
    }
    // The low word is x and the high word is y, each read as signed 16 bits, so points left of or
    // above the client come out negative: lParam 0x0005FFFE gives (-2, 5).
    QPoint local(qint16(lParam & 0xFFFF), qint16((lParam >> 16) & 0xFFFF));
    // A control made of several widgets gets the message where a mouse would.
    QWidget* target = widget;
    // If no child lies under the point, the widget itself takes the event.
    if (QWidget* child = widget->childAt(local)) target = child;
    QPointF at = target->mapFrom(widget, local);
    QMouseEvent event(type, at, target->mapToGlobal(at), button, ButtonsOf(wParam), ModifiersOf(wParam));
    // A press handler may destroy the target; the guard then turns null, and the context-menu step
    // is skipped.
    QPointer<QWidget> alive = target;
    const bool accepted = Deliver(target, &event);
    // On this desktop a right-button press asks for the context menu at once, as Qt's
    // own windows do for a real press.
    if (message == WM_RBUTTONDOWN && alive) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at.toPoint(), target->mapToGlobal(at).toPoint(),
                               ModifiersOf(wParam));
        Deliver(target, &menu);
    }
    // Only the mouse event's acceptance is returned; the context menu's result is ignored.
    return accepted;
}

bool SendKey(QWidget* widget, unsigned message, WParam wParam) {
    // Keys go to the widget's focus widget only when that is one of its descendants, otherwise to
    // the widget itself.
    QWidget* target = widget->focusWidget() && widget->isAncestorOf(widget->focusWidget()) ? widget->focusWidget() : widget;
    // WM_CHAR carries one UTF-16 code unit: it is sent as a press with key 0 and that character as
    // text.
    if (message == WM_CHAR) {
        QString text = QChar(char16_t(wParam));
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        return Deliver(target, &press);
    }
    int key = QtKeyFromVirtualKey(int(wParam));
    // An unknown virtual key is not delivered, and DefaultWindowMessage then returns 1.
    if (!key) return false;
    QString text;
    // Only letters, digits and space carry text; Qt's key codes for these equal their ASCII
    // letters, so Key_A (0x41) gives "a". Shift is not considered.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
        text = QChar(char16_t(key)).toLower();
    QKeyEvent event(message == WM_KEYDOWN || message == WM_SYSKEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease, key,
                    message == WM_SYSKEYDOWN || message == WM_SYSKEYUP ? Qt::AltModifier : Qt::NoModifier, text);
    return Deliver(target, &event);
}

// The checks run in order, so the first matching class decides; any other widget yields its window
// title.
QString TextOf(QWidget* widget) {
    if (auto* w = qobject_cast<QLineEdit*>(widget)) return w->text();
    if (auto* w = qobject_cast<QAbstractButton*>(widget)) return w->text();
    if (auto* w = qobject_cast<QLabel*>(widget)) return w->text();
    if (auto* w = qobject_cast<QGroupBox*>(widget)) return w->title();
    if (auto* w = qobject_cast<QPlainTextEdit*>(widget)) return w->toPlainText();
    return widget->windowTitle();
}

void SetTextOf(QWidget* widget, const QString& text) {
    if (auto* w = qobject_cast<QLineEdit*>(widget)) return w->setText(text);
    if (auto* w = qobject_cast<QAbstractButton*>(widget)) return w->setText(text);
    if (auto* w = qobject_cast<QLabel*>(widget)) return w->setText(text);
    if (auto* w = qobject_cast<QGroupBox*>(widget)) return w->setTitle(text);
    if (auto* w = qobject_cast<QPlainTextEdit*>(widget)) return w->setPlainText(text);
    widget->setWindowTitle(text);
}

LResult SystemCommand(QWidget* widget, WParam command) {
    QWidget* window = widget->window();
    // The low four bits are masked off, so 0xF061 acts as SC_CLOSE; any other command, such as
    // SC_MOVE, is ignored, and the result is always 0.
    switch (command & 0xFFF0) {
    case SC_CLOSE: window->close(); break;
    case SC_MINIMIZE: window->showMinimized(); break;
    case SC_MAXIMIZE: window->showMaximized(); break;
    case SC_RESTORE: window->showNormal(); break;
    default: break;
    }
    return 0;
}

} // namespace

const QEvent* SynthesizedEvent() { return synthesized; }

void SetMessageRouter(MessageRouter r) { router = r; }

// The map's size before inserting gives the next number: the first new name gets 0xC000, the
// second 0xC001, and a repeated name gets its earlier number.
unsigned RegisterWindowMessage(const std::string& name) {
    static std::map<std::string, unsigned> registered;
    auto it = registered.find(name);
    if (it != registered.end()) return it->second;
    unsigned message = 0xC000u + unsigned(registered.size());
    registered.emplace(name, message);
    return message;
}

LResult DefaultWindowMessage(Hwnd window, unsigned message, WParam wParam, LParam lParam) {
    QWidget* widget = WidgetOf(window);
    if (!widget) return 0;
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
        // 0 when the widget accepted the event, 1 when it did not or the message could not be
        // turned into an event.
        return SendMouse(widget, message, wParam, lParam) ? 0 : 1;
    case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP: case WM_CHAR:
        return SendKey(widget, message, wParam) ? 0 : 1;
    case WM_SETFOCUS:
        widget->setFocus(Qt::OtherFocusReason);
        return 0;
    case WM_CLOSE:
        widget->close();
        return 0;
    case WM_ENABLE:
        widget->setEnabled(wParam != 0);
        return 0;
    case WM_SHOWWINDOW:
        widget->setVisible(wParam != 0);
        return 0;
    case WM_SETREDRAW:
        widget->setUpdatesEnabled(wParam != 0);
        // Switching updates back on repaints the widget, so changes made while they were off show
        // up.
        if (wParam) widget->update();
        return 0;
    case WM_SETTEXT:
        // lParam points to NUL-terminated UTF-8; 0 clears the text.
        SetTextOf(widget, lParam ? QString::fromUtf8(reinterpret_cast<const char*>(lParam)) : QString());
        return 1;
    case WM_GETTEXTLENGTH:
        // The length in UTF-8 bytes, without a terminator.
        return TextOf(widget).toUtf8().size();
    case WM_GETTEXT: {
        // wParam is the buffer size including the terminator, and the text is cut to wParam - 1
        // bytes before the copy adds QByteArray's NUL: "hello" into 4 bytes becomes "hel" and
        // returns 3.
        if (!lParam || wParam == 0) return 0;
        QByteArray text = TextOf(widget).toUtf8().left(int(wParam) - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), text.constData(), size_t(text.size()) + 1);
        return text.size();
    }
    case WM_NCLBUTTONDOWN:
        // Only a press on the caption starts a move, which startSystemMove hands to the window
        // system.
        if (wParam == HTCAPTION && widget->window()->windowHandle()) widget->window()->windowHandle()->startSystemMove();
        return 0;
    case WM_SYSCOMMAND:
        return SystemCommand(widget, wParam);
    default:
        return 0;
    }
}

LResult SendMessage(Hwnd window, unsigned message, WParam wParam, LParam lParam) {
    // An unknown handle returns 0 before any router is asked.
    if (!WidgetOf(window)) return 0;
    if (router) return router(window, message, wParam, lParam);
    return DefaultWindowMessage(window, message, wParam, lParam);
}

} // namespace gb
