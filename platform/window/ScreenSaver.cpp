/*
 * Inhibits or starts the screen saver, preferring the session bus's screen saver service and
 * falling back to suspending the X server's own screen saver. Two file-level values record which
 * path holds the current inhibition: the service's cookie or an open X connection. Once an X
 * suspension exists, every later inhibit call goes through X until it is lifted. A fresh service
 * proxy is made for each call.
 */
#include "ScreenSaver.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <memory>
#include <optional>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace gb {
namespace {

// Set from the service's Inhibit answer and needed to withdraw it; present exactly while an
// inhibition made through the service is in force.
std::optional<uint> cookie;

// The X server keeps a suspension as long as the connection that asked for it, so the
// connection stays open while the screen saver is off.
Display* suspension = nullptr;

bool SuspendX11ScreenSaver(bool suspend) {
    // Releasing when no suspension is held changes nothing and reports success.
    if (!suspend) {
        if (!suspension) return true;
        XScreenSaverSuspend(suspension, False);
        XCloseDisplay(suspension);
        suspension = nullptr;
        return true;
    }
    // A repeated suspend request reuses the connection already held, so connections do not pile
    // up.
    if (suspension) return true;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    int event = 0, error = 0, major = 0, minor = 0;
    // Suspension came with version 1.1 of the extension.
    if (!XScreenSaverQueryExtension(display, &event, &error) || !XScreenSaverQueryVersion(display, &major, &minor) ||
        (major < 1 || (major == 1 && minor < 1))) {
        XCloseDisplay(display);
        return false;
    }
    XScreenSaverSuspend(display, True);
    XSync(display, False);
    suspension = display;
    return true;
}

std::unique_ptr<QDBusInterface> Service() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return nullptr;
    auto service = std::make_unique<QDBusInterface>("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                                     "org.freedesktop.ScreenSaver", bus);
    // A missing bus and an unregistered service both give null, which callers take as no service
    // and fall back to X.
    if (!service->isValid()) return nullptr;
    service->setTimeout(3000);
    return service;
}

} // namespace

bool InhibitScreenSaver(bool inhibit, const std::string& reason) {
    // An X suspension already in force decides the path, so an inhibition begun through X is also
    // withdrawn through X.
    if (suspension) return SuspendX11ScreenSaver(inhibit);
    // Asking for the state already held (inhibit while a cookie exists, release while none does)
    // succeeds without a call.
    if (inhibit == cookie.has_value()) return true;
    auto service = Service();
    if (!service) return SuspendX11ScreenSaver(inhibit);
    if (inhibit) {
        QString app = QCoreApplication::applicationName().isEmpty() ? "glimmerbox" : QCoreApplication::applicationName();
        QDBusReply<uint> reply = service->call("Inhibit", app, QString::fromStdString(reason));
        if (!reply.isValid()) return false;
        cookie = reply.value();
        return true;
    }
    // A cookie is always present here: without one, a release request returned early at the
    // equal-state check.
    QDBusMessage reply = service->call("UnInhibit", *cookie);
    if (reply.type() == QDBusMessage::ErrorMessage) return false;
    // On an error reply the cookie is kept, so a later release can try again.
    cookie.reset();
    return true;
}

bool ScreenSaverInhibited() { return cookie.has_value() || suspension != nullptr; }

bool ActivateScreenSaver() {
    auto service = Service();
    if (!service) {
        // The X server's own screen saver, switched on now.
        Display* display = XOpenDisplay(nullptr);
        if (!display) return false;
        XForceScreenSaver(display, ScreenSaverActive);
        XSync(display, False);
        XCloseDisplay(display);
        return true;
    }
    QDBusMessage reply = service->call("SetActive", true);
    return reply.type() != QDBusMessage::ErrorMessage;
}

} // namespace gb
