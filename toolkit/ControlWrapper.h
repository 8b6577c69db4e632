#pragma once
// What every control wrapper is made of, written once. A wrapper owns its control
// widget and its control site (Extender), which listens to the control's parent and
// hands the parent's messages to the wrapper's Extender_Send; it forwards the site's
// geometry, visibility and focus members, and answers the docking contract with the
// control's handle and kind. A wrapper adds its creation settings, its own members and
// its events, and makes its control in Create through CreateControl; it gives the
// control's handle its own public name (hListView, hSlider ...) as a reference to
// handle_: 0 until Create, 0 again after Destroy.
#include "ClassCommonControlsEx.h"
#include "GeneralCommonControlsEx.h"
#include "InterfaceDock.h"
#include "InterfaceSubclass.h"
#include "platform/OwnedWidget.h"
#include "ToolkitSupport.h"
#include "platform/WindowHandle.h"

#include <QVariant>
#include <cstdint>
#include <functional>

class QWidget;

namespace gb {

template <class Widget, DockKind Kind>
class ControlWrapper : public InterfaceDock {
public:
    ControlWrapper(const ControlWrapper&) = delete;
    ControlWrapper& operator=(const ControlWrapper&) = delete;
    // A control still there at the end goes with the wrapper.
    ~ControlWrapper() override {
        if (handle_) Destroy();
    }

    QVariant Tag;

    // Stops watching the control, unbinds the site, destroys the control and sets the
    // handle to 0.
    virtual void Destroy() {
        Unwatch();
        Extender.Unbind();
        control_.Reset();
        handle_ = 0;
    }

    void Synchronize() { Extender.SetSynchronized(1); }
    bool SetContainer(Hwnd window) { return Extender.SetContainer(window); }
    void SetAppearance(int32_t value) { Extender.SetAppearance(value); }
    bool Enabled() const { return Extender.Enabled(); }
    void SetEnabled(bool value) { Extender.SetEnabled(value); }
    bool Visible() const { return Extender.Visible(); }
    void SetVisible(bool value) { Extender.SetVisible(value); }
    int32_t Left() const { return Extender.Left(); }
    int32_t Top() const { return Extender.Top(); }
    int32_t Width() const { return Extender.Width(); }
    int32_t Height() const { return Extender.Height(); }
    // The site's client size; a wrapper whose control has an area of its own hides these.
    int32_t ScaleWidth() const { return Extender.ScaleWidth(); }
    int32_t ScaleHeight() const { return Extender.ScaleHeight(); }
    void Move(int32_t x, int32_t y, int32_t width = 0, int32_t height = 0) { Extender.Move(x, y, width, height); }
    void Size(int32_t width, int32_t height) { Extender.Size(width, height); }
    bool Fit(QWidget* placeholder, int32_t mode) { return Extender.Fit(placeholder, mode); }
    void Adjust() { Extender.Adjust(); }
    void Stretch() { Extender.Stretch(); }
    void Refresh() { Extender.Refresh(); }
    void SetFocus() { Extender.SetFocus(); }
    void ZOrder(Hwnd insertAfter) { Extender.ZOrder(insertAfter); }

    std::intptr_t Handle() override { return handle_; }
    int32_t Superclass() override { return Kind; }
    void Receive(InterfaceDock*) override {}

protected:
    ControlWrapper() {
        Extender.Send = [this](unsigned& m, WParam& w, LParam& l) { Extender_Send(m, w, l); };
    }

    // Makes the control a visible child of window hWnd at 0,0 with size 0x0, with the
    // style words, id and kind of the wrapper, and binds the site to it with the font
    // of hDC. `prepare` sets the new widget up before it gets its style words. A
    // control made before is destroyed first. Null when hWnd is no window.
    Widget* CreateControl(Hwnd hWnd, std::intptr_t hDC, uint32_t style, uint32_t exStyle = 0, int id = 0,
                          const std::function<void(Widget&)>& prepare = {}) {
        QWidget* parent = WidgetOf(hWnd);
        if (!parent) return nullptr;
        if (handle_) Destroy();
        auto* control = new Widget(parent);
        control_.Reset(control);
        if (prepare) prepare(*control);
        handle_ = SetUpControl(control, style, exStyle, id, Kind);
        Extender.Bind(handle_, hDC);
        Watch();
        return control;
    }

    // A wrapper that watches its control's own messages subscribes to them here.
    virtual void Watch() {}
    virtual void Unwatch() {}

    // A message of the control's parent, before the parent's own procedure.
    virtual void Extender_Send(unsigned& /*wmInfo*/, WParam& /*wParam*/, LParam& /*lParam*/) {}

    Widget* Control() const { return control_.Get(); }

    ClassCommonControlsEx Extender;
    Hwnd handle_ = 0;

private:
    OwnedWidget<Widget> control_;
};

// A wrapper that also watches its control's own messages (AttachSubclass from Create
// to Destroy): by default it raises GotFocus and LostFocus from `Events` and shows the
// help pop-up of HelpContextID for WM_HELP. In this family Callback always leaves
// Default set, so the control's own procedure handles every message afterwards.
template <class Widget, DockKind Kind, class EventSet>
class WatchingControlWrapper : public ControlWrapper<Widget, Kind>, public InterfaceSubclass {
public:
    // Destroys the control while this wrapper can still stop watching it.
    ~WatchingControlWrapper() override {
        if (this->handle_) this->Destroy();
    }

    int32_t HelpContextID = 0;
    EventSet Events;

    void WhatsThisHelp() { this->Extender.WhatsThisHelp(HelpContextID); }

    Hwnd Handle() override { return this->handle_; }
    LResult Callback(Hwnd, unsigned wmInfo, WParam, LParam, bool&) override {
        FocusAndHelp(wmInfo, Events.GotFocus, Events.LostFocus, [this] { WhatsThisHelp(); });
        return 0;
    }
    void CallbackWindowsEx(WParam, LParam, bool&) override {}

protected:
    WatchingControlWrapper() = default;

    void Watch() override { AttachSubclass(this); }
    void Unwatch() override { DetachSubclass(this); }
};

} // namespace gb
