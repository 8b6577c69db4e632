#pragma once
// The desktop's wallpaper, set through the XDG desktop portal
// (org.freedesktop.portal.Wallpaper on the session bus), which every current desktop
// offers. Without a session bus or the portal the call answers false.
#include <string>

namespace gb {

// Sets the picture file `path` as the desktop's background, without a preview, and
// waits for the portal's answer; true when the desktop took it.
bool SetDesktopWallpaper(const std::string& path);

} // namespace gb
