/*
 * Wraps the tool-bar control. style_ and extended_ cache the style words: they are applied at
 * Create, and later changes reach the live control. Buttons are addressed by Key. The button-state
 * helpers read and write whole state words, with SetStateBits changing single bits. Extender_Send
 * maps size, command, notify and menu messages on to Events: clicks, drop-downs, menu selection,
 * context menus and shortcuts.
 */
#include "ClassToolBar.h"

#include "GeneralCommonControlsEx.h"
#include "ImageListStore.h"
#include "ToolBarControl.h"

#include <QToolButton>

namespace gb {

void ClassToolBar::Create(Hwnd hWnd, std::intptr_t hDC) {
    ToolBarControl* control = CreateControl(hWnd, hDC, 0x54000000u | style_, 0, 100);
    if (!control) return;
    // The extended style is applied only after creation, since the control did not exist when it
    // was set.
    control->SetExtendedStyle(extended_);
    control->AlignToParent();
}

void ClassToolBar::SetBits(uint32_t bits, bool on) {
    // The cache keeps the bits for a later Create; once a handle exists, Extender also changes the
    // live style.
    style_ = on ? style_ | bits : style_ & ~bits;
    if (hToolBar) Extender.SetStyle(bits, on);
}

void ClassToolBar::SetAlign(int32_t value) {
    // All of the 0x8F bits are cleared first, so only those set in value survive. A value of 0x103
    // leaves 0x03, and the 0x100 bit is ignored.
    SetBits(0x8F, false);
    SetBits(uint32_t(value) & 0x8F, true);
}

void ClassToolBar::SetDropDownArrow(bool value) {
    // One bit is toggled, and the whole cached word is reapplied to the control.
    extended_ = value ? extended_ | 0x1 : extended_ & ~0x1u;
    if (Control()) Control()->SetExtendedStyle(extended_);
}

void ClassToolBar::SetMixedCaption(bool value) {
    extended_ = value ? extended_ | 0x8 : extended_ & ~0x8u;
    if (Control()) Control()->SetExtendedStyle(extended_);
}

void ClassToolBar::DockingImageList(InterfaceDock* partner, bool hot) {
    if (!partner || partner->Superclass() != KindImageList || !Control()) return;
    Control()->SetImageList(partner->Handle(), hot);
}

void ClassToolBar::DockingToolTips(InterfaceDock* partner) {
    if (!partner || partner->Superclass() != KindToolTips) return;
    partner->Receive(this);
}

void ClassToolBar::PlaceHolder(int32_t indent) {
    if (Control()) Control()->SetIndent(indent);
}

void ClassToolBar::AddButton(int32_t Key, int32_t style, int32_t state, const std::string& caption, int32_t Image) {
    if (!Control()) return;
    uint32_t s = uint32_t(style);
    // With Arrange, every button except separators is autosized.
    if (Arrange && !(s & BTNS_SEP)) s |= BTNS_AUTOSIZE;
    // Every new button starts enabled, and MustWrap marks it to wrap.
    uint32_t st = uint32_t(state) + TBSTATE_ENABLED;
    if (MustWrap) st |= TBSTATE_WRAP;
    Control()->AddButton(Key, s, st, QString::fromStdString(caption), Image);
}

void ClassToolBar::RemoveButton(int32_t Key) {
    if (Control()) Control()->RemoveButton(Key);
}

void ClassToolBar::ClearButtons() {
    if (Control()) Control()->ClearButtons();
}

int32_t ClassToolBar::ButtonCount() const { return Control() ? int32_t(Control()->Buttons().size()) : 0; }

int32_t ClassToolBar::Buttons(int32_t Key) const {
    auto* b = Control() ? Control()->Find(Key) : nullptr;
    // Returns the button's image index, or 0 when the key is unknown.
    return b ? b->image : 0;
}

void ClassToolBar::SetButtons(int32_t Key, int32_t image) {
    if (Control()) Control()->SetImage(Key, image);
}

bool ClassToolBar::ButtonEnabled(int32_t Key) const { return ButtonState(Key) & TBSTATE_ENABLED; }

void ClassToolBar::SetButtonEnabled(int32_t Key, bool value) { SetStateBits(Key, TBSTATE_ENABLED, value); }

bool ClassToolBar::ButtonVisible(int32_t Key) const {
    // A missing button is reported as not visible, rather than inferred from its state bits.
    return Control() && Control()->Find(Key) && !(ButtonState(Key) & TBSTATE_HIDDEN);
}

void ClassToolBar::SetButtonVisible(int32_t Key, bool value) { SetStateBits(Key, TBSTATE_HIDDEN, !value); }

bool ClassToolBar::ButtonChecked(int32_t Key) const { return ButtonState(Key) & TBSTATE_CHECKED; }

void ClassToolBar::SetButtonChecked(int32_t Key, bool value) { SetStateBits(Key, TBSTATE_CHECKED, value); }

void ClassToolBar::SetStateBits(int32_t Key, uint32_t bits, bool on) {
    // Read-modify-write keeps the other bits. Clearing the enabled bit on an enabled, checked
    // button leaves it checked.
    const uint32_t state = uint32_t(ButtonState(Key));
    SetButtonState(Key, int32_t(on ? state | bits : state & ~bits));
}

int32_t ClassToolBar::ButtonState(int32_t Key) const { return Control() ? int32_t(Control()->State(Key)) : 0; }

void ClassToolBar::SetButtonState(int32_t Key, int32_t state) {
    if (Control()) Control()->SetState(Key, uint32_t(state));
}

int32_t ClassToolBar::ButtonWidth() const {
    if (!Control()) return 0;
    // The size hint of the first button that has a widget is taken as the size for all buttons.
    for (const auto& b : Control()->Buttons())
        if (b.button) return b.button->sizeHint().width();
    return 0;
}

int32_t ClassToolBar::ButtonHeight() const {
    if (!Control()) return 0;
    for (const auto& b : Control()->Buttons())
        if (b.button) return b.button->sizeHint().height();
    return 0;
}

void ClassToolBar::SetButtonWidth(int32_t minimum, int32_t maximum) {
    if (Control()) Control()->SetButtonWidths(minimum, maximum);
}

void ClassToolBar::Calculate() {
    if (Control()) Control()->AlignToParent();
}

void ClassToolBar::Margin(int32_t width, int32_t height) {
    if (Control()) Control()->SetButtonSize(width, height);
}

void ClassToolBar::Extender_Send(unsigned& wmInfo, WParam& wParam, LParam& lParam) {
    switch (wmInfo) {
    case WM_SIZE:
        // The bar refits to its parent each time the parent is resized.
        if (Control()) Control()->AlignToParent();
        break;
    case WM_COMMAND:
        // A command carrying this bar's handle is a button click, and its low word is the key. A
        // command with lParam 0 comes from a menu and is passed to MenuSelect with 0.
        if (lParam == LParam(hToolBar) && hToolBar) {
            if (Events.ItemClick) Events.ItemClick(uint16_t(LoWord(int32_t(wParam))));
        } else if (lParam == 0 && Events.MenuSelect) {
            Events.MenuSelect(uint16_t(LoWord(int32_t(wParam))), 0);
        }
        break;
    case WM_NOTIFY: {
        const auto* n = reinterpret_cast<const ToolBarNotify*>(lParam);
        // Only drop-down notifications from this bar, for a key with a button widget, go on.
        if (!n || !hToolBar || n->hdr.hwndFrom != hToolBar || n->hdr.code != TBN_DROPDOWN) break;
        ToolBarControl::Button* b = Control() ? Control()->Find(n->iItem) : nullptr;
        if (!b || !b->button) break;
        Point frame = Extender.FrameSize();
        // The point is the button's lower-left corner in screen coordinates, shifted by twice the
        // frame size.
        QPoint corner = b->button->mapToGlobal(QPoint(0, b->button->height()));
        if (Events.DropDown) Events.DropDown(n->iItem, corner.x() + 2 * frame.x, corner.y() + 2 * frame.y);
        break;
    }
    case WM_MENUSELECT: {
        uint16_t flags = uint16_t(HiWord(int32_t(wParam)));
        // A 0xFFFF flags word with no menu handle means the menu closed; MenuSelect then gets 2
        // instead of 1.
        bool closed = flags == 0xFFFF && lParam == 0;
        if (Events.MenuSelect) Events.MenuSelect(uint16_t(LoWord(int32_t(wParam))), closed ? 2 : 1);
        break;
    }
    case WM_CONTEXTMENU:
        // The low and high words of lParam carry the click's x and y.
        if (Events.ContextMenu) Events.ContextMenu(LoWord(int32_t(lParam)), HiWord(int32_t(lParam)));
        break;
    case WM_MENUCHAR: {
        uint16_t flags = uint16_t(HiWord(int32_t(wParam)));
        // Shortcut is raised for the character in the low word, except for two flag values.
        if (flags != 0x10 && flags != 0x2010 && Events.Shortcut) Events.Shortcut(uint16_t(LoWord(int32_t(wParam))));
        break;
    }
    default:
        break;
    }
}

} // namespace gb
