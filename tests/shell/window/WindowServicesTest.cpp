// Window effects and desktop services.
#include "PrivateBus.h"
#include "platform/Clock.h"
#include "platform/WindowMessages.h"
#include "platform/window/DeviceContexts.h"
#include "platform/window/ScreenSaver.h"
#include "platform/window/SystemMenu.h"
#include "platform/window/WindowStyle.h"
#include "shell/window/ClassDesktop.h"
#include "shell/window/ClassWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QWidget>
#include <gtest/gtest.h>

using namespace gb;

TEST(ClassWindow, AppearFromAPointWithoutWaiting) {
    // The virtual clock records each sleep instead of waiting, so the animation finishes at once
    // and its pauses can be counted.
    ScopedVirtualClock clock;
    QWidget window;
    window.setGeometry(200, 150, 320, 60);
    window.show();
    ClassWindow effects;
    effects.hWnd = HandleOf(&window);
    // The window appears from the point (40, 30) with zero size, so the first frame starts there
    // and the last frame is the window's own frame.
    effects.Appear(false, 40, 30, 0, 0);
    const auto& frames = effects.AnimationFrames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames.front().topLeft(), QPoint(40, 30));
    EXPECT_EQ(frames.front().size(), QSize(0, 0));
    EXPECT_EQ(frames.back(), window.frameGeometry());
    // The clock records exactly one sleep per frame.
    EXPECT_EQ(clock.Sleeps().size(), frames.size());

    // Leaving runs the other way, from the window's frame to the rectangle given.
    effects.Leave(false, 10, 20, 30, 40);
    EXPECT_EQ(effects.AnimationFrames().front(), window.frameGeometry());
    EXPECT_EQ(effects.AnimationFrames().back(), QRect(10, 20, 30, 40));
}

TEST(ClassWindow, AlwaysVisibleStaysOnTop) {
    QWidget window, other;
    window.show();
    ClassWindow effects;
    effects.hWnd = HandleOf(&window);
    effects.SetAlwaysVisible(true);
    EXPECT_TRUE(effects.AlwaysVisible());
    // Another window is shown and activated, to check that the window keeps both the Qt hint and
    // the topmost extended style while it is not active.
    other.show();
    QApplication::setActiveWindow(&other);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(GetWindowLong(effects.hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(window.isVisible());
    effects.SetAlwaysVisible(false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(ClassWindow, BreakEffectsBringsTheCommandsBack) {
    QWidget window;
    window.show();
    ClassWindow effects;
    effects.hWnd = HandleOf(&window);
    // Both calls take items out of the system menu; the size item must stay.
    effects.EffectAgainstMovable();
    effects.DisableQuitButton();
    EXPECT_FALSE(SystemMenuHas(effects.hWnd, SC_MOVE));
    EXPECT_FALSE(SystemMenuHas(effects.hWnd, SC_CLOSE));
    EXPECT_TRUE(SystemMenuHas(effects.hWnd, SC_SIZE));
    // The close item keeps its text, greyed and without its command.
    bool greyed = false;
    // rfind at position 0 tests whether the text begins with the caption; greyed keeps the result
    // for the last item that matches.
    for (const SystemMenuItem& item : GetSystemMenuItems(effects.hWnd))
        if (item.text.rfind("閉じる", 0) == 0) greyed = item.grayed && item.id == 0;
    EXPECT_TRUE(greyed);
    // The user cannot close the window now; the program still can.
    QCloseEvent byUser;
    // Marking the close event spontaneous makes it look as if it came from the user; sendEvent
    // below leaves its event non-spontaneous, as if it came from the program.
    QSpontaneKeyEvent::setSpontaneous(&byUser);
    qApp->notify(&window, &byUser);
    EXPECT_FALSE(byUser.isAccepted());
    QCloseEvent byProgram;
    QCoreApplication::sendEvent(&window, &byProgram);
    EXPECT_TRUE(byProgram.isAccepted());
    // BreakEffects restores both menu items and the window's close button hint.
    effects.BreakEffects();
    EXPECT_TRUE(SystemMenuHas(effects.hWnd, SC_MOVE));
    EXPECT_TRUE(SystemMenuHas(effects.hWnd, SC_CLOSE));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST(ClassWindow, DrawPanelPaintsTheSidesAskedFor) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::intptr_t dc = CreateImageContext(&image, QFont());
    ClassWindow effects;
    effects.hDC = dc;
    // Pixel (5, 5) lies inside the panel at (4, 4) and must change; pixel (2, 2) lies outside it
    // and must stay white.
    effects.DrawPanel(4, 4, 30, 3, 4, 15); // a raised inner edge on all sides
    EXPECT_NE(image.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    // The title strip covers rows 10 to 19, so pixel (1, 15) lies within it.
    effects.DrawTitle(0, 10, 40, 10, 41);
    EXPECT_NE(image.pixelColor(1, 15), QColor(Qt::white));
    DeleteImageContext(dc);
}

// A caption too wide for a narrow strip is read whole: a single word in a smaller type on
// one line, never broken in the middle ("Glimm" / "erbox"); a caption of words wraps
// between them, below the strip's buttons in its top third.
TEST(ClassWindow, ACaptionTooWideForANarrowStripIsReadWholeAndNeverBrokenInAWord) {
    struct Case {
        const char* title;
        bool lines;
    } cases[] = {{"Glimmerbox", false}, {"夏 の 旅行 アルバム", true}};
    for (const Case& c : cases) {
        QWidget window;
        window.setWindowTitle(QString::fromUtf8(c.title));
        QImage image(45, 60, QImage::Format_RGB32);
        std::intptr_t dc = CreateImageContext(&image, QFont());
        ClassWindow effects;
        effects.hWnd = HandleOf(&window);
        effects.hDC = dc;
        effects.DrawTitle(0, 0, 45, 60, 41);
        std::vector<int> textRows;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) > 215) {
                    textRows.push_back(y);
                    break;
                }
        ASSERT_FALSE(textRows.empty()) << c.title;
        // The height is the span from the first text row to the last, whatever lies between them.
        const int height = textRows.back() - textRows.front();
        if (c.lines) {
            // Row 21 lies below the strip's top third (60 / 3 = 20), where the buttons are.
            EXPECT_GT(textRows.front(), 21) << c.title;
            // Two lines in type at least 60% of the default ascent: with an ascent of 12, 2 * 12 *
            // 6 / 10 = 14 rows in integer arithmetic.
            EXPECT_GE(height, 2 * QFontMetrics(QFont()).ascent() * 6 / 10) << c.title;
        } else {
            // A single word stays on one line, so its span is less than one default line height.
            EXPECT_LT(height, QFontMetrics(QFont()).height()) << c.title;
        }
        DeleteImageContext(dc);
    }
}

TEST(ClassDesktop, CaptureOfTheActiveWindowReportsItsWholeFrame) {
    QWidget window;
    window.setGeometry(100, 100, 240, 120);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ClassDesktop desktop;
    QRect reported;
    bool hadPicture = false;
    desktop.Events.Captured = [&](std::intptr_t dc, int32_t l, int32_t t, int32_t w, int32_t h) {
        reported = QRect(l, t, w, h);
        hadPicture = ImageOfContext(dc) && !ImageOfContext(dc)->isNull();
    };
    Hwnd which = 0;
    // Capture fills which with the handle of the window it took, here the active one.
    desktop.Capture(which);
    EXPECT_EQ(which, HandleOf(&window));
    EXPECT_EQ(reported, window.frameGeometry());
    EXPECT_TRUE(hadPicture);
    EXPECT_GT(desktop.Metrics(0), 0);
}

namespace {

// A stand-in for the desktop's screen-saver service on a private session bus.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    int inhibits = 0;
    std::vector<uint> released;
public slots:
    // Cookies start at 41 and rise by one per request, so a released cookie shows which request it
    // ends.
    uint Inhibit(const QString&, const QString&) { return uint(++inhibits + 40); }
    void UnInhibit(uint cookie) { released.push_back(cookie); }
};

} // namespace

TEST(ClassDesktop, LockedScreenSaverGoesThroughTheInhibitService) {
    if (!test::HavePrivateBus()) GTEST_SKIP() << "no dbus-daemon";
    QDBusConnection connection = QDBusConnection::sessionBus();
    ASSERT_TRUE(connection.isConnected());
    FakeScreenSaver service;
    // The object is registered directly on the session bus, which the private bus environment has
    // pointed at its own daemon.
    ASSERT_TRUE(connection.registerObject("/org/freedesktop/ScreenSaver", &service, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(connection.registerService("org.freedesktop.ScreenSaver"));

    ClassDesktop desktop;
    desktop.SetLockedScreenSaver(true);
    EXPECT_EQ(service.inhibits, 1);
    EXPECT_TRUE(ScreenSaverInhibited());
    desktop.SetLockedScreenSaver(true); // already off: no second request
    EXPECT_EQ(service.inhibits, 1);
    desktop.SetLockedScreenSaver(false);
    // The cookie from the single Inhibit call, 41, is handed back exactly once.
    EXPECT_EQ(service.released, std::vector<uint>{41});
    EXPECT_FALSE(ScreenSaverInhibited());
    connection.unregisterService("org.freedesktop.ScreenSaver");
    connection.unregisterObject("/org/freedesktop/ScreenSaver");
}

#include "WindowServicesTest.moc"
