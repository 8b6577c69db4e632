// The slideshow as a person runs it: the jog buttons and keys, the theater window in both
// presentations, its context menu, and the main window kept above the full-screen picture.
#include "E2eFixture.h"

#include <algorithm>

namespace gb::e2e {
namespace {

class TheaterTest : public ProgramTest {
protected:
    std::optional<TopWindow> Theater() {
        return session->FindWindow([](const TopWindow& w) {
            return w.viewable && w.title.startsWith(QStringLiteral("album "));
        });
    }
    QString TheaterTitle() {
        const std::optional<TopWindow> t = Theater();
        return t ? t->title : QString();
    }
    // Waits for the theater to show another picture than `before`; its title then.
    QString WaitForNewPicture(const QString& before) {
        QString now;
        DesktopSession::WaitUntil([&] {
            now = TheaterTitle();
            return !now.isEmpty() && now != before;
        });
        return now;
    }
};

TEST_F(TheaterTest, JogButtonsAndKeysDriveTheShow) {
    StartProgram();
    ClickJog(JogPlay);
    // The first picture comes on black: its window is not white while it opens. (One
    // sample may catch the window manager mapping the frame on a loaded machine; the
    // flash this guards against lasted the whole transition.)
    int whiteFrames = 0;
    DesktopSession::WaitUntil([&] {
        const std::optional<TopWindow> t = Theater();
        if (!t) return false;
        const QImage screen = session->Screen();
        int white = 0, all = 0;
        for (int y = t->client.top(); y < t->client.bottom(); y += 8)
            for (int x = t->client.left(); x < t->client.right(); x += 8, ++all)
                if (screen.rect().contains(x, y) && screen.pixel(x, y) == qRgb(255, 255, 255)) ++white;
        if (all && white * 20 > all) ++whiteFrames;
        return false;
    }, 1500);
    EXPECT_LE(whiteFrames, 1) << "the theater flashed white while it opened";
    ASSERT_TRUE(Theater()) << "Play showed no theater window";
    session->SaveScreen("theater-windowed");
    const QString first = TheaterTitle();
    // The caption is the album's title and the picture's, nothing appended to it.
    EXPECT_FALSE(first.contains(QStringLiteral("Glimmerbox"))) << first.toStdString();
    EXPECT_EQ(first.count(' '), 1) << first.toStdString();

    // The keys of the show, pressed in the theater window.
    session->Key("Right");
    const QString second = WaitForNewPicture(first);
    EXPECT_NE(second, first) << "Right";
    session->Key("Left");
    EXPECT_EQ(WaitForNewPicture(second), first) << "Left";
    session->Key("End");
    const QString last = WaitForNewPicture(first);
    EXPECT_NE(last, first) << "End";
    session->Key("Home");
    EXPECT_EQ(WaitForNewPicture(last), first) << "Home";

    // The jog buttons of the main window.
    ClickJog(JogNext);
    EXPECT_EQ(WaitForNewPicture(first), second) << "next";
    ClickJog(JogFirst);
    EXPECT_EQ(WaitForNewPicture(second), first) << "first";
    ClickJog(JogLast);
    EXPECT_EQ(WaitForNewPicture(first), last) << "last";
    ClickJog(JogPrevious);
    EXPECT_NE(WaitForNewPicture(last), last) << "previous";
    EXPECT_TRUE(DesktopSession::WaitUntil([&] { return JogButtons().size() == 7 && JogButtons()[JogPause].checked; }))
        << "stepping pauses the show";

    ClickJog(JogStop);
    EXPECT_TRUE(DesktopSession::WaitUntil([&] { return !Theater(); })) << "stop hides the theater";
    ClickJog(JogPlay);
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return Theater().has_value(); }));
    DesktopSession::WaitUntil([&] { return session->ActiveWindow() && session->ActiveWindow()->id == Theater()->id; });
    session->Key("Escape");
    EXPECT_TRUE(DesktopSession::WaitUntil([&] { return !Theater(); })) << "Esc stops the show";
    ExitWithTheButton();
}

TEST_F(TheaterTest, AnAlwaysOnTopMainWindowStaysAboveEveryNewPicture) {
    StartProgram();
    ASSERT_TRUE(session->ClickControl(QStringLiteral("常に手前に表示"), QStringLiteral("QToolButton")));
    ClickJog(JogPlay);
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return Theater().has_value(); }));
    for (int picture = 0; picture < 3; ++picture) {
        const QString before = TheaterTitle();
        ClickJog(JogNext);
        WaitForNewPicture(before);
        EXPECT_TRUE(DesktopSession::WaitUntil([&] {
            return session->MainWindow() && Theater() && Above(session->MainWindow()->id, Theater()->id);
        })) << "a new picture covered the always-on-top main window";
    }
    session->Key("Escape");
    ExitWithTheButton();
}

TEST_F(TheaterTest, TheaterModeKeepsTheControllerAboveAndComesBackWhereItWas) {
    StartProgram();
    ClickJog(JogPlay);
    // The window takes the picture's size (the sample pictures are 1024 x 768), on the screen.
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return Theater() && Theater()->client.width() == 1024; }));
    const QRect windowed = Theater()->client;
    EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(windowed)) << "the picture window reaches beyond the screen";

    ASSERT_TRUE(session->ClickControl(QStringLiteral("シアター画面"), QStringLiteral("QToolButton")));
    ASSERT_TRUE(DesktopSession::WaitUntil([&] {
        const std::optional<TopWindow> t = Theater();
        return t && t->client.width() == 1280 && t->client.height() >= 1000;
    })) << "theater mode does not fill the screen";
    const unsigned long theater = Theater()->id;
    EXPECT_TRUE(DesktopSession::WaitUntil([&] { return session->MainWindow() && Above(session->MainWindow()->id, theater); }))
        << "the main window went under the full-screen picture";
    session->SaveScreen("theater-mode");

    // Double clicks on the picture hide and show the main window, which comes back above.
    session->DoubleClick(QPoint(640, 600));
    EXPECT_TRUE(DesktopSession::WaitUntil([&] { return !session->MainWindow(); })) << "double click hides it";
    session->DoubleClick(QPoint(640, 600));
    EXPECT_TRUE(DesktopSession::WaitUntil([&] { return session->MainWindow() && Above(session->MainWindow()->id, theater); }))
        << "double click shows it above the picture";

    // The context menu of the picture.
    session->Click(QPoint(640, 600), 3);
    EXPECT_TRUE(session->WaitForControl(QStringLiteral("コントローラー"), QStringLiteral("menu")).has_value());
    session->SaveScreen("theater-menu");
    session->Key("Escape");

    ASSERT_TRUE(session->ClickControl(QStringLiteral("シアター画面"), QStringLiteral("QToolButton")));
    EXPECT_TRUE(DesktopSession::WaitUntil([&] {
        const std::optional<TopWindow> t = Theater();
        return t && t->client.topLeft() == windowed.topLeft();
    })) << "the window did not come back where it was: " << windowed.x() << "," << windowed.y() << " now "
        << (Theater() ? Theater()->client.x() : -1) << "," << (Theater() ? Theater()->client.y() : -1);
    session->Key("Escape");
    ExitWithTheButton();
    EXPECT_EQ(Setting("Main", "Theater"), "0");
}

} // namespace
} // namespace gb::e2e
