#pragma once
// The tab-strip wrapper: tabs with captions and images over a display area where the
// owner places its pages (ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight).
#include "ControlWrapper.h"
#include "TabStripControl.h"
#include "WrapperEvents.h"

#include <string>

namespace gb {

class ClassTabStrip : public WatchingControlWrapper<TabStripControl, KindTabStrip, FocusChangeEvents> {
public:
    Hwnd& hTabStrip = handle_;

    // Creation settings.
    bool ClipChildren = false;
    int32_t Style = 0;
    int32_t Direction = 0;
    int32_t Arrange = 0;
    int32_t Focus = 0;
    bool Alignment = false;
    bool Wrappable = false;
    bool Flat = false;
    bool Opaque = false;

    void Create(Hwnd hWnd, std::intptr_t hDC);

    void DockingImageList(InterfaceDock* Reference);
    void DockingToolTips(InterfaceDock* partner);
    void AddTab(const std::string& Caption, int32_t Image = -1, int32_t Index = -1);
    void RemoveTab(int32_t Index);
    void ClearTabs();
    int32_t TabCount() const;
    int32_t Current() const;
    void SetCurrent(int32_t Index);
    void SetTabWidth(int32_t width);
    int32_t TabHeight() const;
    int32_t Lines() const;
    // The display area inside the tabs.
    int32_t ScaleLeft() const;
    int32_t ScaleTop() const;
    int32_t ScaleWidth() const;
    int32_t ScaleHeight() const;
    void Margin(int32_t width, int32_t height);

private:
    void Extender_Send(unsigned& wmInfo, WParam& wParam, LParam& lParam) override;
};

} // namespace gb
