#pragma once
// Power and session requests to the desktop: power off, restart and suspend through
// org.freedesktop.login1 on the system bus; log off through the desktop's session
// manager on the session bus (GNOME, KDE Plasma, Xfce), or else by ending the login
// session with login1. No privilege is asked for; a refused or impossible request
// answers false.
namespace gb {

bool RequestPowerOff();
bool RequestReboot();
bool RequestSuspend();
bool RequestLogOff();

} // namespace gb
