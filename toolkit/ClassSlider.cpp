/*
 * Wraps the track-bar control. Create turns the settings into a style word. The getters and
 * setters pass through to SliderControl and return 0 while it does not exist. The selection is
 * kept as a start and an end, so the start and length setters each keep one of them fixed.
 * Extender_Send raises Scroll for scroll messages from this slider.
 */
#include "ClassSlider.h"

#include "GeneralCommonControlsEx.h"
#include "SliderControl.h"
#include "ToolkitSupport.h"

namespace gb {

void ClassSlider::Create(Hwnd hWnd, std::intptr_t hDC) {
    // Orientation and Style are added into the style word as given, so callers must pass values
    // that do not collide with the other bits.
    uint32_t style = 0x54000000u + uint32_t(Orientation) + uint32_t(Style) + 0x41;
    if (SelMode) style |= 0x20;
    if (!HasScrollBar) style |= 0x80;
    if (ToolTips) style |= 0x100;
    CreateControl(hWnd, hDC, style);
}

void ClassSlider::DockingToolTips(InterfaceDock* partner) {
    // Only a tool-tips partner is accepted, and it registers this slider itself through Receive.
    if (!partner || partner->Superclass() != KindToolTips) return;
    partner->Receive(this);
}

int32_t ClassSlider::Current() const { return Control() ? Control()->value() : 0; }
void ClassSlider::SetCurrent(int32_t value) {
    if (Control()) Control()->setValue(value);
}
int32_t ClassSlider::Min() const { return Control() ? Control()->minimum() : 0; }
void ClassSlider::SetMin(int32_t value) {
    if (Control()) Control()->setMinimum(value);
}
int32_t ClassSlider::Max() const { return Control() ? Control()->maximum() : 0; }
void ClassSlider::SetMax(int32_t value) {
    if (Control()) Control()->setMaximum(value);
}
int32_t ClassSlider::LargeChange() const { return Control() ? Control()->pageStep() : 0; }
void ClassSlider::SetLargeChange(int32_t value) {
    if (Control()) Control()->setPageStep(value);
}
int32_t ClassSlider::SmallChange() const { return Control() ? Control()->singleStep() : 0; }
void ClassSlider::SetSmallChange(int32_t value) {
    if (Control()) Control()->setSingleStep(value);
}

void ClassSlider::SelRange(int32_t start, int32_t end) {
    if (Control()) Control()->SetSelection(start, end);
}
int32_t ClassSlider::SelStart() const { return Control() ? Control()->SelectionStart() : 0; }
void ClassSlider::SetSelStart(int32_t value) {
    // The end stays put. A selection of 10–30 set to start at 20 becomes 20–30, so its length
    // drops from 20 to 10.
    if (Control()) Control()->SetSelection(value, Control()->SelectionEnd());
}
int32_t ClassSlider::SelLength() const {
    return Control() ? Control()->SelectionEnd() - Control()->SelectionStart() : 0;
}
void ClassSlider::SetSelLength(int32_t value) {
    // The start stays put. Start 5 with length 8 ends at 13, and a negative length puts the end
    // before the start.
    if (Control()) Control()->SetSelection(Control()->SelectionStart(), Control()->SelectionStart() + value);
}
void ClassSlider::SelClear() {
    // Clearing to 0–0 makes SelStart and SelLength read 0.
    if (Control()) Control()->SetSelection(0, 0);
}

void ClassSlider::Interval(int32_t frequency) {
    if (Control()) Control()->SetTickFrequency(frequency);
}

void ClassSlider::ScrollBarLength(int32_t length) {
    if (Control()) Control()->SetThumbLength(length);
}

void ClassSlider::Update() {
    SetAppearance(0);
    if (Control()) Control()->update();
}

void ClassSlider::Extender_Send(unsigned& wmInfo, WParam&, LParam& lParam) {
    // Scroll messages carry the sending control's handle in lParam, so sliders sharing a parent
    // each raise only their own event.
    if ((wmInfo == WM_HSCROLL || wmInfo == WM_VSCROLL) && hSlider && lParam == LParam(hSlider) && Events.Scroll)
        Events.Scroll();
}

} // namespace gb
