#include "ClassDesktop.h"

#include "platform/window/DesktopSession.h"
#include "platform/window/DeviceContexts.h"
#include "platform/window/MonitorPower.h"
#include "platform/window/ScreenSaver.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/Wallpaper.h"
#include "platform/window/WindowProcedure.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace gb {

Hwnd ClassDesktop::hDesktop() const {
    // The desktop is a window that covers the screen and is never shown.
    static QPointer<QWidget> desktop;
    if (!desktop) {
        desktop = new QWidget(nullptr, Qt::Desktop);
        if (QScreen* screen = QGuiApplication::primaryScreen()) desktop->setGeometry(screen->geometry());
    }
    return HandleOf(desktop);
}

int32_t ClassDesktop::Metrics(int32_t Mode) const { return GetSystemMetrics(Mode); }

bool ClassDesktop::ChangeWallPaper(const std::string& Path) { return SetDesktopWallpaper(Path); }

// The desktops of this platform draw no background patterns (their portal sets
// pictures only), so there is nothing to set.
bool ClassDesktop::ChangePattern(const std::string&) { return false; }

void ClassDesktop::SetLockedScreenSaver(bool Value) { InhibitScreenSaver(Value, "slideshow"); }

void ClassDesktop::StartScreenSaver() { ActivateScreenSaver(); }

void ClassDesktop::SetMonitor(int32_t Value) {
    switch (Value) {
    case -1: SetMonitorPower(MonitorState::On); break;
    case 1: SetMonitorPower(MonitorState::LowPower); break;
    case 2: SetMonitorPower(MonitorState::Off); break;
    default: break; // no other power state exists
    }
}

void ClassDesktop::Capture(Hwnd& hWnd) {
    if (hWnd == 0) hWnd = GetActiveWindow();
    QWidget* w = WidgetOf(hWnd);
    if (!w) return;
    std::intptr_t dc = GetWindowContext(hWnd);
    captured_ = w->window() == w ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (Events.Captured)
        Events.Captured(dc, captured_.left(), captured_.top(), captured_.width(), captured_.height());
    ReleaseWindowContext(hWnd, dc);
}

void ClassDesktop::Shutdown(int32_t Flags) {
    if (Flags & kExitReboot) RequestReboot();
    else if (Flags & (kExitShutdown | kExitPowerOff)) RequestPowerOff();
    else RequestLogOff(); // 0, or only the force flag: log off
}

void ClassDesktop::Suspend(bool) { RequestSuspend(); }

} // namespace gb
