#include "DesktopSession.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>

namespace gb {
namespace {

bool Call(const char* method) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return false;
    QDBusInterface manager("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", bus);
    if (!manager.isValid()) return false;
    manager.setTimeout(3000);
    // false: do not ask the user for a privilege.
    QDBusMessage reply = manager.call(method, false);
    return reply.type() != QDBusMessage::ErrorMessage;
}

// Sends one method call and waits for its answer; false when the service is not
// there or refused.
bool Ask(const QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
         const QString& method, const QVariantList& arguments = {}) {
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool RequestPowerOff() { return Call("PowerOff"); }
bool RequestReboot() { return Call("Reboot"); }
bool RequestSuspend() { return Call("Suspend"); }

bool RequestLogOff() {
    const QDBusConnection session = QDBusConnection::sessionBus();
    // The desktop's own session manager first, so that it can save its state: GNOME
    // (mode 1: without asking), KDE Plasma, Xfce (no dialog, save the session).
    return Ask(session, "org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "Logout",
               {QVariant::fromValue(uint(1))}) ||
           Ask(session, "org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logout") ||
           Ask(session, "org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager", "Logout",
               {false, true}) ||
           // Else the login session of this program ends.
           Ask(QDBusConnection::systemBus(), "org.freedesktop.login1", "/org/freedesktop/login1/session/auto",
               "org.freedesktop.login1.Session", "Terminate");
}

} // namespace gb
