#pragma once
// The monitor's power: through the desktop's display service where it has one
// (org.gnome.Mutter.DisplayConfig on the session bus, also under Wayland), otherwise
// through the X server's DPMS extension. Without either the call answers false.
namespace gb {

enum class MonitorState { On, LowPower, Off };

bool SetMonitorPower(MonitorState state);

} // namespace gb
