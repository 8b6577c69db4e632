// The desktop's services behind ClassDesktop and ClassWindow.Flash, each against a fake
// of the desktop's service on the private bus (or, for the X server's own services, on
// the test's own display).
#include "PrivateBus.h"
#include "platform/WindowMessages.h"
#include "platform/window/CaptionLook.h"
#include "platform/window/ScreenSaver.h"
#include "platform/window/WindowProcedure.h"
#include "shell/window/ClassDesktop.h"
#include "shell/window/ClassWindow.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

using namespace gb;

namespace {

// Registers `object` as `service` at `path` on the private session or system bus for
// as long as it lives.
class Registration {
public:
    Registration(QDBusConnection bus, const QString& service, const QString& path, QObject* object,
                 QDBusConnection::RegisterOptions options = QDBusConnection::ExportAllSlots)
        : bus_(bus), service_(service), path_(path) {
        ok_ = bus_.registerObject(path, object, options) && bus_.registerService(service);
    }
    ~Registration() {
        bus_.unregisterService(service_);
        bus_.unregisterObject(path_);
    }
    bool Ok() const { return ok_; }

private:
    QDBusConnection bus_;
    QString service_, path_;
    bool ok_ = false;
};

// The desktop portal's wallpaper interface: keeps what it was given and answers the
// request with `answer` (0 done, 1 cancelled by the user).
class FakeWallpaperPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Wallpaper")
public:
    uint answer = 0;
    QByteArray picture;
    QVariantMap options;
public slots:
    QDBusObjectPath SetWallpaperFile(const QString&, const QDBusUnixFileDescriptor& file, const QVariantMap& given) {
        options = given;
        QFile reader;
        if (reader.open(dup(file.fileDescriptor()), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            picture = reader.readAll();
        QDBusConnection bus = QDBusConnection::sessionBus();
        const QString path = "/org/freedesktop/portal/desktop/request/" + bus.baseService().mid(1).replace('.', '_') +
                             "/" + given.value("handle_token").toString();
        QDBusMessage response = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
        response << answer << QVariantMap();
        bus.send(response);
        return QDBusObjectPath(path);
    }
};

// The display service of GNOME: its power-save mode.
class FakeDisplayConfig : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.DisplayConfig")
    Q_PROPERTY(int PowerSaveMode READ PowerSaveMode WRITE SetPowerSaveMode)
public:
    std::vector<int> modes;
    int PowerSaveMode() const { return modes.empty() ? 0 : modes.back(); }
    void SetPowerSaveMode(int mode) { modes.push_back(mode); }
};

class FakeGnomeSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public:
    std::vector<uint> logouts;
public slots:
    void Logout(uint mode) { logouts.push_back(mode); }
};

class FakeLoginSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
public:
    int terminated = 0;
public slots:
    void Terminate() { ++terminated; }
};

bool OnX11() { return QGuiApplication::platformName() == "xcb"; }

} // namespace

TEST(DesktopServices, WallpaperGoesToTheDesktopPortal) {
    if (!test::HavePrivateBus()) GTEST_SKIP() << "no dbus-daemon";
    QTemporaryDir dir;
    const QString path = dir.filePath("壁紙.bmp");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM picture bytes");
    file.close();
    ClassDesktop desktop;
    EXPECT_FALSE(desktop.ChangeWallPaper(path.toStdString())); // no portal on the bus yet

    FakeWallpaperPortal portal;
    Registration registration(QDBusConnection::sessionBus(), "org.freedesktop.portal.Desktop",
                              "/org/freedesktop/portal/desktop", &portal);
    ASSERT_TRUE(registration.Ok());
    EXPECT_TRUE(desktop.ChangeWallPaper(path.toStdString()));
    EXPECT_EQ(portal.picture, "BM picture bytes");
    EXPECT_EQ(portal.options.value("show-preview"), QVariant(false));
    EXPECT_EQ(portal.options.value("set-on"), QVariant("background"));
    portal.answer = 1; // the user said no
    EXPECT_FALSE(desktop.ChangeWallPaper(path.toStdString()));
    EXPECT_FALSE(desktop.ChangeWallPaper((dir.path() + "/missing.bmp").toStdString()));
    EXPECT_FALSE(desktop.ChangePattern("170 85 170 85 170 85 170 85")); // no desktop here has patterns
}

TEST(DesktopServices, MonitorPowerGoesToTheDisplayService) {
    if (!test::HavePrivateBus()) GTEST_SKIP() << "no dbus-daemon";
    FakeDisplayConfig display;
    Registration registration(QDBusConnection::sessionBus(), "org.gnome.Mutter.DisplayConfig",
                              "/org/gnome/Mutter/DisplayConfig", &display, QDBusConnection::ExportAllProperties);
    ASSERT_TRUE(registration.Ok());
    ClassDesktop desktop;
    for (int32_t value : {2, 1, -1, 7}) desktop.SetMonitor(value);
    EXPECT_EQ(display.modes, (std::vector<int>{3, 1, 0})); // off, low power, on; 7 is no state
}

// Without the display service the X server's DPMS sets the monitor's power, where
// the server has the extension (Xvfb of some versions has not: the test is skipped).
TEST(DesktopServices, MonitorPowerWithoutTheDisplayServiceGoesToDpms) {
    if (!test::HavePrivateBus()) GTEST_SKIP() << "no dbus-daemon";
    if (!OnX11()) GTEST_SKIP() << "not on an X display";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    int event = 0, error = 0;
    if (!DPMSQueryExtension(display, &event, &error) || !DPMSCapable(display)) {
        XCloseDisplay(display);
        GTEST_SKIP() << "the X server has no DPMS";
    }
    ClassDesktop desktop;
    CARD16 level = 0;
    BOOL enabled = False;
    desktop.SetMonitor(2);
    DPMSInfo(display, &level, &enabled);
    EXPECT_EQ(level, DPMSModeOff);
    desktop.SetMonitor(-1);
    DPMSInfo(display, &level, &enabled);
    EXPECT_EQ(level, DPMSModeOn);
    XCloseDisplay(display);
}

TEST(DesktopServices, LogOffAsksTheSessionManagerElseEndsTheLoginSession) {
    if (!test::HavePrivateBus()) GTEST_SKIP() << "no dbus-daemon";
    ClassDesktop desktop;
    FakeLoginSession login;
    Registration loginRegistration(QDBusConnection::systemBus(), "org.freedesktop.login1",
                                   "/org/freedesktop/login1/session/auto", &login);
    ASSERT_TRUE(loginRegistration.Ok());
    {
        FakeGnomeSession gnome;
        Registration registration(QDBusConnection::sessionBus(), "org.gnome.SessionManager",
                                  "/org/gnome/SessionManager", &gnome);
        ASSERT_TRUE(registration.Ok());
        desktop.Shutdown(ClassDesktop::kExitLogOff);
        desktop.Shutdown(ClassDesktop::kExitForce);
        EXPECT_EQ(gnome.logouts, (std::vector<uint>{1, 1})); // 1: without asking the user again
        EXPECT_EQ(login.terminated, 0);
    }
    desktop.Shutdown(ClassDesktop::kExitLogOff); // no session manager: the login session ends
    EXPECT_EQ(login.terminated, 1);
}

TEST(DesktopServices, WithoutTheInhibitServiceTheX11ScreenSaverIsSuspendedAndStarted) {
    if (!test::HavePrivateBus()) GTEST_SKIP() << "no dbus-daemon";
    if (!OnX11()) GTEST_SKIP() << "not on an X display";
    ClassDesktop desktop;
    desktop.SetLockedScreenSaver(true);
    EXPECT_TRUE(ScreenSaverInhibited());
    desktop.SetLockedScreenSaver(false);
    EXPECT_FALSE(ScreenSaverInhibited());

    // Starting the screen saver starts the X server's own.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    desktop.StartScreenSaver();
    XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
    EXPECT_EQ(info->state, ScreenSaverOn);
    XForceScreenSaver(display, ScreenSaverReset);
    XSync(display, False);
    XFree(info);
    XCloseDisplay(display);
}

namespace {

std::vector<WParam> captionLooks;
LResult RecordCaptionLook(Hwnd window, unsigned message, WParam wParam, LParam lParam) {
    if (message == WM_NCACTIVATE) captionLooks.push_back(wParam);
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

TEST(DesktopServices, FlashShowsTheOtherCaptionLookAndFalseGivesItsOwnBack) {
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Without a window manager the window may not become active; its own look is
    // whichever it has.
    const WParam own = window.isActiveWindow() ? 1 : 0;
    ClassWindow effects;
    effects.hWnd = HandleOf(&window);
    SetWindowProc(effects.hWnd, RecordCaptionLook);
    captionLooks.clear();
    effects.Flash(true);  // the other look
    const bool urgentAfterOne = CaptionWantsAttention(effects.hWnd);
    effects.Flash(true);  // its own look again
    const bool urgentAfterTwo = CaptionWantsAttention(effects.hWnd);
    effects.Flash(true);
    effects.Flash(false); // its own look, whatever came before
    EXPECT_EQ(captionLooks, (std::vector<WParam>{1 - own, own, 1 - own, own}));
    EXPECT_FALSE(CaptionWantsAttention(effects.hWnd));
    if (OnX11()) { // the window manager is asked for attention while the look differs
        EXPECT_TRUE(urgentAfterOne);
        EXPECT_FALSE(urgentAfterTwo);
    }
}

#include "DesktopServicesTest.moc"
