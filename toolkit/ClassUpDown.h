#pragma once
// The up-down wrapper. With Mode 1 it applies every step itself: the new position
// (current plus change) is kept within the range and written into the buddy as
// decimal text (Mode reads 3 while it writes).
#include "ControlWrapper.h"
#include "UpDownControl.h"

namespace gb {

class ClassUpDown : public ControlWrapper<UpDownControl, KindUpDown> {
public:
    Hwnd& hUpDown = handle_;

    // Creation settings.
    bool Spin = false;     // wraps round
    int32_t Mode = 0;      // 0: the control writes the buddy; 1: the wrapper does
    bool Alignment = false; // at the buddy's right

    void Create(Hwnd hWnd, std::intptr_t hDC);

    void DockingBuddy(InterfaceDock* partner);
    int32_t Min() const;
    void SetMin(int32_t value);
    int32_t Max() const;
    void SetMax(int32_t value);
    int32_t Current() const;
    void SetCurrent(int32_t value);
    // Moves the control beside its buddy and in front of it.
    void Calculate();

private:
    void Extender_Send(unsigned& wmInfo, WParam& wParam, LParam& lParam) override;

    Hwnd buddy_ = 0;
};

} // namespace gb
