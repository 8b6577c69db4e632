// The progress window of long work: it appears only once the work has lasted half a
// second on the platform's clock, follows the steps, stops cancellable work on its
// button or Esc, ignores Esc where stopping is not safe, and keeps timers waiting
// while the work runs.
#include "toolkit/ClassProgressWindow.h"
#include "platform/Clock.h"
#include "platform/KeyState.h"
#include "platform/ProgramState.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace gb;

namespace {

QPushButton* CancelButton(QDialog* window) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("キャンセル")) return button;
    return nullptr;
}

struct ProgressWindowTest : ::testing::Test {
    void SetUp() override {
        owner.resize(400, 300);
        owner.show();
        progress.hOwnerWnd = HandleOf(&owner);
        progress.Caption = "Glimmerbox";
        progress.Text = "ギャラリーを消去しています...";
    }
    ScopedProgramState state; // every key up before and after
    ScopedVirtualClock clock;
    QWidget owner;
    ClassProgressWindow progress;
};

} // namespace

TEST_F(ProgressWindowTest, AppearsOnlyForWorkLongerThanAMomentAndFollowsTheSteps) {
    struct Case {
        int steps;
        uint32_t stepMs;
        int shownAt; // the step at which the window appears; 0 for never
    } cases[] = {{10, 20, 0}, {24, 20, 0}, {25, 20, 25}, {100, 20, 25}, {3, 400, 2}, {1, 5000, 1}};
    for (const Case& c : cases) {
        ClassProgressWindow work;
        work.hOwnerWnd = HandleOf(&owner);
        work.Unit = ClassProgressWindow::CountItems;
        work.Start();
        int shownAt = 0;
        for (int i = 1; i <= c.steps; ++i) {
            clock.Advance(c.stepMs);
            EXPECT_TRUE(work.Step(i, c.steps));
            if (work.Window() && shownAt == 0) shownAt = i;
            if (work.Window()) {
                // The bar and the count follow every step.
                EXPECT_TRUE(work.Window()->isVisible());
                EXPECT_EQ(work.Window()->findChild<QProgressBar*>()->value(), work.Percent());
                bool counted = false;
                for (QLabel* label : work.Window()->findChildren<QLabel*>())
                    counted = counted || label->text() == QString("%1 / %2").arg(i).arg(c.steps);
                EXPECT_TRUE(counted) << i;
            }
        }
        EXPECT_EQ(shownAt, c.shownAt) << c.steps << " x " << c.stepMs;
        EXPECT_EQ(work.Shown(), c.shownAt != 0);
        EXPECT_EQ(work.Percent(), 100);
        if (work.Window()) {
            EXPECT_EQ(work.Window()->findChild<QProgressBar*>()->value(), 100);
            EXPECT_TRUE(work.Window()->isModal());
            EXPECT_EQ(CancelButton(work.Window()), nullptr); // not offered unless asked for
        }
        work.Finish();
        EXPECT_EQ(work.Window(), nullptr);
    }
}

TEST_F(ProgressWindowTest, TheCountReadsInItemsOrKilobytes) {
    struct Case {
        ClassProgressWindow::CountUnit unit;
        int64_t done, total;
        const char* text;
        int32_t percent;
    } cases[] = {
        {ClassProgressWindow::CountItems, 12, 500, "12 / 500", 2},
        {ClassProgressWindow::CountItems, 1234, 20000, "1,234 / 20,000", 6},
        {ClassProgressWindow::CountBytes, 1, 2 * 1024 * 1024, "1 / 2,048 KB", 0},
        {ClassProgressWindow::CountBytes, 1536 * 1024, 2 * 1024 * 1024, "1,536 / 2,048 KB", 75},
        {ClassProgressWindow::CountNone, 3, 4, "", 75},
        {ClassProgressWindow::CountItems, 0, 0, "0 / 0", 0},
    };
    for (const Case& c : cases) {
        progress.Unit = c.unit;
        progress.Start();
        progress.Step(c.done, c.total);
        EXPECT_EQ(progress.CountText(), c.text);
        EXPECT_EQ(progress.Percent(), c.percent) << c.text;
    }
}

TEST_F(ProgressWindowTest, CancelPressedStopsTheWorkAfterTheStepInHand) {
    progress.Cancellable = true;
    progress.Start();
    clock.Advance(600);
    ASSERT_TRUE(progress.Step(1, 10));
    QDialog* window = progress.Window();
    ASSERT_NE(window, nullptr);
    QPushButton* cancel = CancelButton(window);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isVisible());
    QTest::mousePress(cancel, Qt::LeftButton);
    QTest::mouseRelease(cancel, Qt::LeftButton);
    EXPECT_FALSE(progress.Step(2, 10));
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_FALSE(progress.Step(3, 10)); // stays stopped
}

TEST_F(ProgressWindowTest, EscStopsOnlyWorkThatMayStop) {
    for (bool cancellable : {false, true}) {
        ClassProgressWindow work;
        work.hOwnerWnd = HandleOf(&owner);
        work.Cancellable = cancellable;
        work.Start();
        clock.Advance(600);
        ASSERT_TRUE(work.Step(1, 10));
        ASSERT_NE(work.Window(), nullptr);
        QTest::keyClick(work.Window(), Qt::Key_Escape);
        EXPECT_EQ(work.Step(2, 10), !cancellable) << cancellable;
        EXPECT_TRUE(work.Window()->isVisible()); // the window stays until the work ends
    }
    // Esc held down is seen before the window is there, as in the editor's loops.
    for (bool cancellable : {false, true}) {
        ClassProgressWindow work;
        work.Cancellable = cancellable;
        work.Start();
        SimulateKeyState(VK_ESCAPE, true);
        EXPECT_EQ(work.Step(1, 10), !cancellable) << cancellable;
        SimulateKeyState(VK_ESCAPE, false);
        EXPECT_EQ(work.Window(), nullptr);
    }
}

TEST_F(ProgressWindowTest, TimersWaitUntilTheWorkIsDone) {
    // A timer's handler (a slideshow tick, the editor's first fill) would start other
    // work in the middle of this one.
    bool fired = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { fired = true; });
    timer.start();
    progress.Start();
    for (int i = 1; i <= 50; ++i) {
        clock.Advance(20);
        progress.Step(i, 50);
    }
    ASSERT_TRUE(progress.Shown());
    EXPECT_FALSE(fired);
    progress.Finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }));
}
