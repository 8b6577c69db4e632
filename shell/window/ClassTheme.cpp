/*
 * Ties one child window to the desktop's style by subclassing it. Owner stores this object under
 * the window's "POINTER" property and swaps in ThemeWindowProc, which routes each message to
 * Message until Detach restores the old procedure. Message paints the parent's background for
 * erases and control colours, and turns paint, wheel and theme messages into events before
 * forwarding them. SetAutoRedraw shares one locked window across all objects.
 */
#include "ClassTheme.h"

#include "GeneralTheme.h"
#include "platform/Desktop.h"
#include "toolkit/GeneralCommonControlsEx.h"
#include "platform/window/DeviceContexts.h"

#include <QPainter>
#include <QWidget>

namespace gb {
namespace {

// The one window whose updates SetAutoRedraw(false) stopped; shared by every ClassTheme, so at
// most one window is locked at a time.
QWidget* lockedWindow = nullptr;

} // namespace

int32_t ClassTheme::EditionOf(uint32_t versionWord) {
    if (versionWord == 0) return 0;
    int major = int(versionWord & 0xFF), minor = int((versionWord >> 8) & 0xFF);
    // Example: 0x80000A04 has major 4, minor 10 and the high bit set, giving 3; the same word
    // without the high bit gives 6.
    if (int32_t(versionWord) < 0) {
        if (major == 3) return 1;
        if (major == 4) return minor == 0 ? 2 : minor == 10 ? 3 : minor == 90 ? 4 : 0;
        return 0;
    }
    if (major == 3) return 5;
    if (major == 4) return 6;
    if (major == 5) return minor == 0 ? 7 : minor == 1 ? 8 : 0;
    return 0;
}

int32_t ClassTheme::Edition() const { return EditionOf(PlatformVersionWord()); }

// The desktop always draws its controls in its style.
bool ClassTheme::IsThemeMode() const { return true; }

void ClassTheme::Owner(InterfaceDock* DockingItem, QWidget* Reference, std::intptr_t referenceDC) {
    if (!Reference) return Detach();
    owner_ = HandleOf(Reference);
    ownerDC_ = referenceDC;
    if (DockingItem && (DockingItem->Superclass() == KindBehavior || DockingItem->Superclass() == KindTabStrip)) {
        // setParent hides a widget, so its visibility is read first and restored after the move.
        if (QWidget* page = WidgetOf(DockingItem->Handle()); page && page != Reference->parentWidget()) {
            previousParent_ = Reference->parentWidget();
            bool visible = !Reference->isHidden();
            Reference->setParent(page);
            Reference->setVisible(visible);
        }
    }
    if (previous_) return; // subclassed already
    // ThemeWindowProc finds this object through the property, so the window is subclassed only
    // when no other object has claimed it.
    if (GetProp(owner_, "POINTER")) return; // another single owner holds it
    SetProp(owner_, "POINTER", reinterpret_cast<std::intptr_t>(this));
    // Message passes each message it does not answer itself on to this saved procedure.
    previous_ = SetWindowProc(owner_, &ThemeWindowProc);
    // The parent's texture shows through the owner's background.
    hadAutoFill_ = Reference->autoFillBackground();
    Reference->setAutoFillBackground(false);
}

void ClassTheme::Detach() {
    QWidget* owner = WidgetOf(owner_);
    // The procedure and property are restored only if Owner subclassed the window and the widget
    // still exists.
    if (previous_ && owner) {
        SetWindowProc(owner_, previous_);
        RemoveProp(owner_, "POINTER");
        owner->setAutoFillBackground(hadAutoFill_);
    }
    previous_ = nullptr;
    if (previousParent_ && owner) {
        bool visible = !owner->isHidden();
        owner->setParent(previousParent_);
        owner->setVisible(visible);
    }
    previousParent_ = nullptr;
    owner_ = 0;
    ownerDC_ = 0;
}

void ClassTheme::SetAutoRedraw(bool Value) {
    QWidget* owner = WidgetOf(owner_);
    if (!Value) {
        // Locking a different window first releases the one locked before.
        if (lockedWindow && lockedWindow != owner) lockedWindow->setUpdatesEnabled(true);
        if (owner) owner->setUpdatesEnabled(false);
        lockedWindow = owner;
    } else if (lockedWindow) {
        lockedWindow->setUpdatesEnabled(true);
        lockedWindow = nullptr;
    }
}

void ClassTheme::PaintTexture(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    QWidget* owner = WidgetOf(owner_);
    if (!owner) return;
    // Without a parent, the owner's own background brush is used.
    QWidget* parent = owner->parentWidget() ? owner->parentWidget() : owner;
    PaintOnDeviceContext(ownerDC_, [&](QPainter& p) {
        p.fillRect(QRect(Left, Top, Width, Height), parent->palette().brush(parent->backgroundRole()));
    });
}

void ClassTheme::DrawParentBackground(std::intptr_t dc, Hwnd child) {
    QWidget* w = WidgetOf(child);
    QWidget* parent = w && w->parentWidget() ? w->parentWidget() : w;
    if (!parent) return;
    PaintOnDeviceContext(dc, [&](QPainter& p) {
        p.fillRect(QRect(QPoint(0, 0), w->size()), parent->palette().brush(parent->backgroundRole()));
    });
}

LResult ClassTheme::Message(Hwnd hWnd, unsigned message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // nothing is erased: the parent's texture stays
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        // The parent's background is painted into the control's device context, and the null brush
        // keeps the control from painting over it.
        DrawParentBackground(std::intptr_t(wParam), Hwnd(lParam));
        return kNullBrush;
    case WM_CTLCOLORSCROLLBAR:
        // Scroll bars get their colours from the default procedure, bypassing the saved one.
        return DefWindowProc(hWnd, message, wParam, lParam);
    case WM_PRINTCLIENT:
        DrawParentBackground(std::intptr_t(wParam), hWnd);
        return 0;
    case WM_THEMECHANGED:
        if (Events.Update) Events.Update();
        DrawParentBackground(std::intptr_t(wParam), hWnd);
        return 0;
    case WM_PAINT:
        if (Events.Paint) Events.Paint();
        break;
    case WM_MOUSEWHEEL: {
        int16_t keys = LoWord(int32_t(wParam));
        // Only a single held key maps: keys 4 gives shift 1, while keys 5 (left plus shift) gives
        // button 0 and shift 0.
        int32_t button = keys == 1 ? 1 : keys == 2 ? 2 : keys == 16 ? 4 : 0;
        int32_t shift = keys == 4 ? 1 : keys == 8 ? 2 : 0;
        if (Events.MouseWheel)
            Events.MouseWheel(HiWord(int32_t(wParam)), button, shift, LoWord(int32_t(lParam)), HiWord(int32_t(lParam)));
        break;
    }
    default:
        break;
    }
    return CallWindowProc(previous_, hWnd, message, wParam, lParam);
}

} // namespace gb
