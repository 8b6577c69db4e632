/*
 * Creates the up-down control with a range of -32768 to 32767 and position 0, ties it to a buddy
 * window and places it beside that buddy. With Mode 1 it handles UDN_DELTAPOS itself: the new
 * position is clamped and written into the buddy as text.
 */
#include "ClassUpDown.h"

#include "ToolkitSupport.h"

namespace gb {

void ClassUpDown::Create(Hwnd hWnd, std::intptr_t hDC) {
    uint32_t style = 0x54000000u | 0x20;
    if (Spin) style |= 0x1;
    if (Mode == 0) style |= 0x2;
    if (Alignment) style |= 0x4;
    UpDownControl* control = CreateControl(hWnd, hDC, style, 0, 101);
    if (!control) return;
    control->SetBuddy(WidgetOf(buddy_));
    control->SetRange(-32768, 32767);
    control->SetPosition(0);
    Calculate();
}

void ClassUpDown::DockingBuddy(InterfaceDock* partner) {
    buddy_ = partner ? partner->Handle() : 0;
    if (Control()) Control()->SetBuddy(WidgetOf(buddy_));
}

int32_t ClassUpDown::Min() const { return Control() ? Control()->Minimum() : 0; }
void ClassUpDown::SetMin(int32_t value) {
    // Each setter keeps the other bound as it is and does not order the two, which is why
    // Extender_Send takes the smaller as low.
    if (Control()) Control()->SetRange(value, Control()->Maximum());
}
int32_t ClassUpDown::Max() const { return Control() ? Control()->Maximum() : 0; }
void ClassUpDown::SetMax(int32_t value) {
    if (Control()) Control()->SetRange(Control()->Minimum(), value);
}
int32_t ClassUpDown::Current() const { return Control() ? Control()->Position() : 0; }
void ClassUpDown::SetCurrent(int32_t value) {
    if (Control()) Control()->SetPosition(value);
}

void ClassUpDown::Calculate() {
    UpDownControl* c = Control();
    QWidget* buddy = WidgetOf(buddy_);
    // It is placed only when the buddy shares the control's parent, because the buddy's geometry
    // is relative to that parent.
    if (!c || !buddy || buddy->parentWidget() != c->parentWidget()) return;
    QRect r = buddy->geometry();
    // The width is two thirds of the buddy's height, at least 16: a 30-pixel buddy gives 20, a
    // 12-pixel one gives 16.
    int width = std::max(16, r.height() * 2 / 3);
    c->setGeometry(r.right() + 1, r.top(), width, r.height());
    c->raise();
}

void ClassUpDown::Extender_Send(unsigned& wmInfo, WParam&, LParam& lParam) {
    if (wmInfo != WM_NOTIFY || Mode != 1 || !lParam) return;
    const auto* n = reinterpret_cast<const UpDownNotify*>(lParam);
    if (n->hdr.hwndFrom != hUpDown || n->hdr.code != UDN_DELTAPOS || !Control()) return;
    int low = std::min(Min(), Max()), high = std::max(Min(), Max());
    // Example: position 10 and delta 1 in a range of 0 to 10 stay at 10.
    int next = std::clamp(n->iPos + n->iDelta, low, high);
    Mode = 3;
    QByteArray text = QByteArray::number(next);
    SendMessage(buddy_, WM_SETTEXT, 0, reinterpret_cast<LParam>(text.constData()));
    // The buddy gets its text during the send, before Mode goes back to 1.
    Mode = 1;
}

} // namespace gb
