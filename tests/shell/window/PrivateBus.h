#pragma once
// One private D-Bus daemon for the whole test program, standing in for both the
// session bus and the system bus, so that no test reaches the desktop's real services.
// Qt chooses a bus at its first use, so the daemon starts before the first test.
namespace gb::test {

// True when the private bus is running (dbus-daemon is installed).
bool HavePrivateBus();

} // namespace gb::test
