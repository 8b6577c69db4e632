/*
 * Keeps a down-and-pressed record for each virtual-key code from 1 to 255 and answers
 * Windows-style key-state queries from it. The record is fed by an event filter on the whole Qt
 * application, installed by InstallKeyStateTracker once the application object exists, and by
 * SimulateKeyState. GetAsyncKeyState also asks X11KeyDown and, when that gives a non-negative
 * answer, corrects the record with it. It then clears the pressed flag, which GetKeyState neither
 * reads nor clears. Qt key codes and virtual-key codes are translated both ways by a shared
 * mapping.
 */
#include "KeyState.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <array>

#include "ProgramState.h"
#include "X11KeyState.h"

namespace gb {
namespace {

// down is the key's last known state; pressedSinceQuery is set by an up-to-down change and cleared
// by GetAsyncKeyState.
struct KeyRecord {
    bool down = false;
    bool pressedSinceQuery = false;
};
// Part of the program's state, so that a test's fresh state has every key up.
std::array<KeyRecord, 256>& keys = ProgramPart<std::array<KeyRecord, 256>>();

// Unmapped keys and mouse buttons come in as 0 and are dropped here, as are codes above 255.
void Record(int vk, bool down) {
    if (vk <= 0 || vk > 255) return;
    // A press that arrives while the key is already down, such as an auto-repeat, does not raise
    // the flag again.
    if (down && !keys[vk].down) keys[vk].pressedSinceQuery = true;
    keys[vk].down = down;
}

// Only down is cleared, so a press made before the release is still reported once by the next
// GetAsyncKeyState.
void ReleaseAll() {
    for (KeyRecord& k : keys) k.down = false;
}

int MouseKey(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return VK_LBUTTON;
    case Qt::RightButton: return VK_RBUTTON;
    case Qt::MiddleButton: return VK_MBUTTON;
    default: return 0;
    }
}

class Tracker : public QObject {
public:
    using QObject::QObject;
    // Always returns false, so every event still reaches its own target.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(event);
            bool down = event->type() == QEvent::KeyPress;
            if (down)
                if (auto* w = qobject_cast<QWidget*>(watched)) pressedIn_ = w->window();
            Record(VirtualKeyFromQtKey(k->key()), down);
            // The modifier keys are refreshed from every key event, so a missed Shift, Ctrl or Alt
            // release is corrected by the next key event.
            Qt::KeyboardModifiers m = k->modifiers();
            Record(VK_SHIFT, m & Qt::ShiftModifier);
            Record(VK_CONTROL, m & Qt::ControlModifier);
            Record(VK_MENU, m & Qt::AltModifier);
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(event);
            Record(MouseKey(m->button()), event->type() == QEvent::MouseButtonPress);
            break;
        }
        case QEvent::Hide:
            // The window a key went down in hides (the theater on Esc): the keyboard
            // goes elsewhere with the key still down, and its release with it.
            if (watched == pressedIn_) ReleaseAll();
            break;
        case QEvent::ApplicationDeactivate:
            // The keyboard went to another program: its releases go there, so without a
            // server to ask, no key of ours stays down. A key pressed again is seen
            // again. (Between windows of ours a release still reaches us.)
            ReleaseAll();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A QPointer turns null if the window is destroyed, so a Hide event can never match a window
    // that has gone.
    QPointer<QWidget> pressedIn_;
};

} // namespace

int VirtualKeyFromQtKey(int key) {
    // Ranges are mapped by offset: Qt::Key_C lies two past Qt::Key_A, so it gives VK_A + 2.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return VK_A + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_0 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    // Shift+Tab arrives as Backtab and is recorded as Tab; Shift itself is recorded from the
    // modifiers.
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Slash: return VK_DIVIDE;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    default: return 0;
    }
}

int QtKeyFromVirtualKey(int vk) {
    if (vk >= VK_A && vk <= VK_Z) return Qt::Key_A + (vk - VK_A);
    if (vk >= VK_0 && vk <= VK_9) return Qt::Key_0 + (vk - VK_0);
    if (vk >= VK_F1 && vk <= VK_F24) return Qt::Key_F1 + (vk - VK_F1);
    // The reverse mapping tries each Qt key in this list through VirtualKeyFromQtKey, so both
    // directions share one mapping. Where two Qt keys map to the same code, the one listed wins:
    // VK_TAB gives Key_Tab and VK_RETURN gives Key_Return.
    static const int kKeys[] = {Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Shift, Qt::Key_Control,
                                Qt::Key_Alt, Qt::Key_Pause, Qt::Key_CapsLock, Qt::Key_Escape, Qt::Key_Space,
                                Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_Left,
                                Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Print, Qt::Key_Insert,
                                Qt::Key_Delete, Qt::Key_Help, Qt::Key_Menu, Qt::Key_Asterisk, Qt::Key_Plus,
                                Qt::Key_Minus, Qt::Key_Slash, Qt::Key_NumLock, Qt::Key_ScrollLock};
    for (int k : kKeys)
        if (VirtualKeyFromQtKey(k) == vk) return k;
    return 0;
}

void InstallKeyStateTracker() {
    // The tracker is parented to the application and goes with it. A second call, or a call made
    // before the application exists, does nothing.
    static Tracker* tracker = nullptr;
    if (tracker || !QCoreApplication::instance()) return;
    tracker = new Tracker(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(tracker);
}

// Bit 15 means down now and bit 0 means pressed since the last query. A key pressed and released
// between two calls gives 0x0001; a key pressed and still held gives 0x8001, then 0x8000 on later
// calls.
int16_t GetAsyncKeyState(int vk) {
    if (vk <= 0 || vk > 255) return 0;
    KeyRecord& k = keys[vk];
    bool pressed = k.pressedSinceQuery;
    int fromServer = X11KeyDown(vk);
    if (fromServer >= 0) {
        bool down = fromServer == 1;
        if (down && !k.down) pressed = true;
        k.down = down;
    }
    k.pressedSinceQuery = false;
    // 0x8000 makes the int16_t negative, as callers testing "< 0" for down expect.
    uint16_t state = (k.down ? 0x8000u : 0u) | (pressed ? 1u : 0u);
    return static_cast<int16_t>(state);
}

int16_t GetKeyState(int vk) {
    if (vk <= 0 || vk > 255) return 0;
    // Answers from the record alone, without asking the server and without clearing the pressed
    // flag.
    return static_cast<int16_t>(keys[vk].down ? 0x8000u : 0u);
}

void SimulateKeyState(int vk, bool down) { Record(vk, down); }

} // namespace gb
