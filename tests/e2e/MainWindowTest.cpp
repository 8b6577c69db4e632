// The main window under a window manager, driven by mouse and keyboard.
#include "E2eFixture.h"

namespace gb::e2e {
namespace {

TEST_F(ProgramTest, StartsWithOnlyTheMainWindowAndEndsWithItsExitButton) {
    StartProgram();
    const unsigned long main = session->MainWindow()->id;
    for (const TopWindow& w : session->Windows())
        EXPECT_FALSE(w.viewable && w.id != main) << "an unexpected window at start-up: \"" << w.title.toStdString() << "\"";
    session->SaveScreen("main-window");

    // The title strip's help button opens the help; the program goes on.
    ASSERT_TRUE(session->ClickControl(QStringLiteral("ヘルプ"), QStringLiteral("QPushButton")));
    ASSERT_TRUE(session->WaitForWindow(QStringLiteral("ヘルプ")).has_value()) << "no help viewer";
    EXPECT_TRUE(session->Running());

    ExitWithTheButton();
    EXPECT_FALSE(Setting("Main", "Quality").empty()) << "the settings were not written";
    EXPECT_FALSE(DesktopSession::ReadFile(album + "/Browse.GBX").empty()) << "the album was not saved";
}

// Each toggle of the command tool bar, clicked with the mouse, changes its state, and
// the state is what the settings keep.
TEST_F(ProgramTest, CommandToolBarTogglesAreKeptInTheSettings) {
    StartProgram();
    struct Toggle {
        const char* tip;
        const char* key;
    } toggles[] = {{"常に手前に表示", "Clip"}, {"シャッフル プレイ", "Random"}, {"繰り返し", "Repeat"}};
    for (const Toggle& t : toggles) {
        const std::optional<Control> before = session->WaitForControl(QString::fromUtf8(t.tip), "QToolButton");
        ASSERT_TRUE(before) << t.tip;
        EXPECT_FALSE(before->checked) << t.tip;
        session->Click(before->Centre());
        EXPECT_TRUE(DesktopSession::WaitUntil([&] {
            std::optional<Control> now = session->WaitForControl(QString::fromUtf8(t.tip), "QToolButton");
            return now && now->checked;
        })) << t.tip;
    }
    // Always on top is the window manager's "above" state.
    EXPECT_TRUE(DesktopSession::WaitUntil([&] {
        const std::optional<TopWindow> main = session->MainWindow();
        return main && std::count(main->states.begin(), main->states.end(), "_NET_WM_STATE_ABOVE") == 1;
    })) << "the main window is not kept above";
    ExitWithTheButton();
    for (const Toggle& t : toggles) EXPECT_EQ(Setting("Main", t.key), "1") << t.key;
}

} // namespace
} // namespace gb::e2e
