/*
 * Switches the monitor's power state, first through the desktop's display service on the session
 * bus and, only when that does not succeed, through the X server's DPMS extension. The DPMS path
 * opens and closes its own X connection on each call, so no state is kept between calls.
 */
#include "MonitorPower.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace gb {
namespace {

// The display service's power-save modes: 0 on, 1 standby, 2 suspend, 3 off.
bool SetThroughDisplayService(MonitorState state) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    // Off maps to 3, so the service's suspend mode 2 is never requested.
    const int mode = state == MonitorState::On ? 0 : state == MonitorState::LowPower ? 1 : 3;
    QDBusMessage call = QDBusMessage::createMethodCall("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                                                       "org.freedesktop.DBus.Properties", "Set");
    call << QStringLiteral("org.gnome.Mutter.DisplayConfig") << QStringLiteral("PowerSaveMode")
         << QVariant::fromValue(QDBusVariant(mode));
    // A blocking call of at most three seconds: any answer other than a method reply, such as an
    // error or a timeout, counts as failure and sends the caller on to DPMS.
    return bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

bool SetThroughDpms(MonitorState state) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    int event = 0, error = 0;
    bool done = false;
    if (DPMSQueryExtension(display, &event, &error) && DPMSCapable(display)) {
        // Forcing a level needs DPMS switched on; turning the monitor on needs nothing.
        if (state != MonitorState::On) DPMSEnable(display);
        // LowPower becomes standby and Off becomes off, the same choices as the service path.
        const CARD16 level = state == MonitorState::On ? DPMSModeOn : state == MonitorState::LowPower ? DPMSModeStandby : DPMSModeOff;
        done = DPMSForceLevel(display, level);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return done;
}

} // namespace

// Short-circuit: DPMS is tried only when the service call failed, and false means neither path
// worked.
bool SetMonitorPower(MonitorState state) { return SetThroughDisplayService(state) || SetThroughDpms(state); }

} // namespace gb
