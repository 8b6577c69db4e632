#pragma once
// Services on the desktop: its window, system metrics, the wallpaper (through the
// desktop portal), the screen saver (the desktop's inhibit service, or the X server's
// own), monitor power, a capture of any window, and session and power requests.
#include "platform/WindowHandle.h"

#include <QRect>
#include <cstdint>
#include <functional>
#include <string>

namespace gb {

class ClassDesktop {
public:
    struct EventHandlers {
        // During Capture, while the device context of the captured window is valid.
        std::function<void(std::intptr_t hDC, int32_t Left, int32_t Top, int32_t Width, int32_t Height)> Captured;
    } Events;

    Hwnd hDesktop() const;
    int32_t Metrics(int32_t Mode) const;
    // Sets the picture file as the desktop's background; false when the desktop did
    // not take it. This platform's desktops have no background patterns: ChangePattern
    // answers false.
    bool ChangeWallPaper(const std::string& Path);
    bool ChangePattern(const std::string& Tile);
    // True keeps the screen saver off until false allows it again.
    void SetLockedScreenSaver(bool Value);
    void StartScreenSaver();
    // -1 on, 1 low power, 2 off; any other value changes nothing.
    void SetMonitor(int32_t Value);
    // Window 0: the active window, whose handle is written back.
    void Capture(Hwnd& hWnd);
    // Flags: 0 log off, 1 shut down, 2 restart, 8 power off (4, force, changes nothing
    // here: the desktop's session manager decides how programs are closed).
    enum ExitFlag : int32_t { kExitLogOff = 0, kExitShutdown = 1, kExitReboot = 2, kExitForce = 4, kExitPowerOff = 8 };
    void Shutdown(int32_t Flags);
    void Suspend(bool Force);

    // The screen rectangle of the last captured window (frame included).
    QRect CapturedRect() const { return captured_; }

private:
    QRect captured_;
};

} // namespace gb
