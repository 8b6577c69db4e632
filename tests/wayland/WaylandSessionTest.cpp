// The program as a native Wayland client of a real compositor (weston, headless, with its
// desktop shell): the theater on and off, Esc on the theater and the key state after
// it, and the places written at exit. Run by with-weston (tests/common), which gives the
// program no X server.
#include "tests/slideshow/SlideshowFakes.h"

#include "app/FormMain.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/KeyState.h"
#include "platform/ProgramState.h"
#include "settings/AppSettings.h"
#include "slideshow/FormTheater.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace gb {
namespace {

// The warnings Qt gives while an object lives.
class Warnings {
public:
    Warnings() { previous_ = qInstallMessageHandler(&Warnings::Keep); }
    ~Warnings() { qInstallMessageHandler(previous_); }
    static QStringList& Kept() {
        static QStringList kept;
        return kept;
    }

private:
    static void Keep(QtMsgType, const QMessageLogContext&, const QString& text) { Kept() << text; }
    QtMessageHandler previous_;
};

// Lets the compositor's events in until `condition` holds (at most 20 s).
bool Settle(const std::function<bool()>& condition) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > 20000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class WaylandSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(NativeWayland()) << "not a Wayland client: " << QGuiApplication::platformName().toStdString();
        test::MakeAlbum(0);
        Album.Folder = dir.path().toStdString();
        QImage picture(1600, 1200, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        picture.save(dir.filePath("wide.bmp"), "BMP");
        GalleryInfo gallery;
        gallery.FileName = "wide.bmp";
        gallery.Title = "wide";
        Album.Galleries.push_back(gallery);
        Album.GalleryCount = 1;
        Album.CurrentGallery = 1;
        controller.resize(320, 60);
        controller.show();
    }

    QTemporaryDir dir;
    ScopedVirtualClock clock;
    QWidget controller;
    FormTheater theater{&controller};
};

// The compositor sizes a maximised window itself and ends a client that gives it another
// size; the picture is drawn for the window the compositor gave, not for the output.
TEST_F(WaylandSessionTest, TheTheaterGoesOnAndOffAndFillsTheWindowTheCompositorGave) {
    Warnings::Kept().clear();
    Warnings watch;
    for (int round = 0; round < 2; ++round) {
        theater.CinemaTheaterMode(true);
        theater.ShowCinema();
        ASSERT_TRUE(Settle([&] { return theater.isMaximized() && theater.windowHandle()->isExposed(); }));
        ASSERT_TRUE(theater.StartCinema());
        // The window the compositor gave: the output less the shell's panel.
        const QSize given = theater.size();
        ASSERT_TRUE(Settle([&] { return theater.size() == given; }));
        EXPECT_LE(given.height(), theater.screen()->size().height());
        EXPECT_LE(theater.DisplayRect().bottom(), given.height() - 1) << "the picture runs past the window";
        EXPECT_EQ(theater.DisplayRect().height(), given.height());

        theater.CinemaTheaterMode(false);
        ASSERT_TRUE(theater.StartCinema());
        ASSERT_TRUE(Settle([&] { return !theater.isMaximized(); }));
        theater.HideCinema();
        QCoreApplication::processEvents();
    }
    // Every buffer the window system was given could be used (a pointer made of a bitmap
    // once gave it an empty one, twice per show).
    EXPECT_FALSE(Warnings::Kept().join('\n').contains("mmap failed")) << Warnings::Kept().join('\n').toStdString();
}

// Esc on the theater hides it while the key is down: the release goes to whatever gets
// the keyboard next, and no key of ours may stay down after it (the editor's thumbnail
// loop would take it for an Esc that cancels every picture).
TEST_F(WaylandSessionTest, EscOnTheTheaterLeavesNoKeyDown) {
    theater.Events.KeyDown = [&](int key, int) {
        if (key == VK_ESCAPE) theater.HideCinema();
    };
    theater.ShowCinema();
    ASSERT_TRUE(theater.StartCinema());
    ASSERT_TRUE(Settle([&] { return theater.windowHandle()->isExposed(); }));
    QTest::keyPress(&theater, Qt::Key_Escape);
    EXPECT_FALSE(theater.isVisible());
    EXPECT_TRUE(Settle([&] { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) == 0; })) << "Esc stays down";
}

// A native Wayland client is not told where its windows are: the places read from the
// settings are written back as they were, never as 0,0.
TEST_F(WaylandSessionTest, ThePlacesReadAreWrittenBackAtExit) {
    QFile ini(QString::fromStdString(SettingsFile()));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\r\nX=300\r\nY=200\r\n");
    ini.close();
    {
        FormMain main;
        main.RestoreState();
        main.show();
        Settle([&] { return main.windowHandle() && main.windowHandle()->isExposed(); });
        main.StoreState();
    }
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("X=300\r\nY=200\r\n")) << text.toStdString();
}

} // namespace
} // namespace gb
