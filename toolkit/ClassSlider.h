#pragma once
// The slider wrapper: a track bar with a range, a selection range, tick marks, a tool
// tip; Scroll is raised for every user move.
#include "ControlWrapper.h"
#include "SliderControl.h"
#include "WrapperEvents.h"

#include <functional>

namespace gb {

struct SliderEvents : FocusEvents {
    std::function<void()> Scroll;
};

class ClassSlider : public WatchingControlWrapper<SliderControl, KindSlider, SliderEvents> {
public:
    Hwnd& hSlider = handle_;

    // Creation settings.
    int32_t Orientation = 0; // 2: vertical
    int32_t Style = 0;
    bool SelMode = false;
    bool HasScrollBar = true; // false: no thumb
    bool ToolTips = false;

    void Create(Hwnd hWnd, std::intptr_t hDC);

    void DockingToolTips(InterfaceDock* partner);
    int32_t Current() const;
    void SetCurrent(int32_t value);
    int32_t Min() const;
    void SetMin(int32_t value);
    int32_t Max() const;
    void SetMax(int32_t value);
    int32_t LargeChange() const;
    void SetLargeChange(int32_t value);
    int32_t SmallChange() const;
    void SetSmallChange(int32_t value);
    void SelRange(int32_t start, int32_t end);
    int32_t SelStart() const;
    void SetSelStart(int32_t value);
    // The selection end minus SelStart.
    int32_t SelLength() const;
    void SetSelLength(int32_t value);
    void SelClear();
    // The tick frequency; 0 removes all tick marks.
    void Interval(int32_t frequency);
    void ScrollBarLength(int32_t length);
    // Flat again, with its frame redrawn.
    void Update();

private:
    void Extender_Send(unsigned& wmInfo, WParam& wParam, LParam& lParam) override;
};

} // namespace gb
