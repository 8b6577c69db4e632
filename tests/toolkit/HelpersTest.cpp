// The size tracker, the grip, the panel, the button and menu helpers.
#include "toolkit/ClassButton.h"
#include "toolkit/ClassGrip.h"
#include "toolkit/ClassMenu.h"
#include "toolkit/ClassPanel.h"
#include "toolkit/ClassTrack.h"

#include "platform/window/WindowStyle.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace gb;

// Only MinWidth is set, so only the minimum width may change: a resize to 100x100 comes out 300
// wide, while the minimum height stays 0 and the maximum size stays the one the platform gave the
// window.
TEST(Track, OnlyTheGivenLimitsChange) {
    QWidget window;
    window.resize(500, 400);
    QSize platformMax = window.maximumSize();
    ClassTrack track;
    track.MinWidth = 300;
    track.SetOwner(HandleOf(&window));
    track.Attach();
    track.Attach(); // does nothing
    // Attach swaps the window's procedure for TrackWindowProc, and that swap is how the limits get
    // applied.
    EXPECT_EQ(GetWindowProc(HandleOf(&window)), &TrackWindowProc);
    window.show();
    window.resize(100, 100);
    EXPECT_EQ(window.width(), 300);
    EXPECT_EQ(window.minimumHeight(), 0);
    EXPECT_EQ(window.maximumSize(), platformMax);
    track.Detach();
    // After Detach the window is back on DefWindowProc, and the "POINTER" property is gone, since
    // it reads 0.
    EXPECT_EQ(window.minimumWidth(), 0); // its own limits again
    EXPECT_EQ(GetWindowProc(HandleOf(&window)), &DefWindowProc);
    EXPECT_EQ(GetProp(HandleOf(&window), "POINTER"), 0);
}

TEST(Track, LimitsTheWindowSetsItselfLaterAreKept) {
    // A window listened to by a control site gets the get-min-max-info message too; the
    // limits the window sets afterwards must survive it.
    QWidget window;
    ClassTrack track;
    track.MaxWidth = 800;
    track.SetOwner(HandleOf(&window));
    track.Attach();
    window.show();
    // These limits are set by the window after Attach, so a resize to 150x90 must end at 200x100
    // and not at the tracker's zero minimum.
    window.setMinimumSize(200, 100);
    window.resize(150, 90);
    EXPECT_EQ(window.size(), QSize(200, 100));
    EXPECT_EQ(window.maximumWidth(), 800);
    // A width of 900 is held to MaxWidth 800, and the window's own 200x100 minimum stays in place
    // beside it.
    window.resize(900, 300);
    EXPECT_EQ(window.width(), 800);
    EXPECT_EQ(window.minimumSize(), QSize(200, 100));
    track.Detach();
    EXPECT_EQ(window.minimumSize(), QSize(200, 100));
    // Detach drops only the tracker's maximum, back to QWIDGETSIZE_MAX, and keeps the minimum the
    // window set for itself.
    EXPECT_EQ(window.maximumWidth(), QWIDGETSIZE_MAX);
}

// Without auto-anchor the grip stays where SetTarget put it, even through Form_Resize. With it,
// the grip's bottom-right sits on the window's last pixel, so 400x300 gives (399,299).
TEST(Grip, AnchorsOnlyWhenAsked) {
    QWidget window;
    window.resize(300, 200);
    auto* bar = new QScrollBar(Qt::Horizontal, &window);
    bar->setGeometry(10, 10, 40, 16);
    window.show();
    ClassGrip grip;
    grip.SetTarget(bar);
    ASSERT_NE(grip.Grip(), nullptr);
    QPoint placed = grip.Grip()->pos();
    window.resize(400, 300);
    grip.Form_Resize();
    EXPECT_EQ(grip.Grip()->pos(), placed);
    grip.SetAutoAnchor(true);
    EXPECT_EQ(grip.Grip()->geometry().bottomRight(), QPoint(399, 299));
    window.resize(350, 250);
    // The move to (349,249) is checked only once posted events have been delivered.
    QApplication::sendPostedEvents();
    EXPECT_EQ(grip.Grip()->geometry().bottomRight(), QPoint(349, 249));
}

// Every pixel of the grabbed grip is compared with the button face colour. In fixed mode none
// differ; otherwise some do. The diagonal cursor is expected in both modes.
TEST(Grip, FixedModeIsAPlainSizeBoxAndOtherwiseAGripWithRidges) {
    for (bool fixed : {true, false}) {
        QWidget window;
        window.resize(300, 200);
        auto* bar = new QScrollBar(Qt::Horizontal, &window);
        window.show();
        ClassGrip grip;
        grip.AllowFixedMode = fixed;
        grip.SetTarget(bar);
        ASSERT_NE(grip.Grip(), nullptr);
        const QImage picture = grip.Grip()->grab().toImage();
        const QColor face = grip.Grip()->palette().button().color();
        int other = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) other += picture.pixelColor(x, y) != face;
        EXPECT_EQ(other == 0, fixed) << fixed;
        EXPECT_EQ(grip.Grip()->cursor().shape(), Qt::SizeFDiagCursor);
    }
}

TEST(Panel, MoveKeepsTheLastSize) {
    QWidget window;
    ClassPanel panel;
    panel.Attach(HandleOf(&window), 0);
    EXPECT_FALSE(panel.Visible());
    // The four-argument Move sets 120x80, and the two-argument Move then changes only the
    // position.
    panel.Move(5, 6, 120, 80);
    panel.Move(10, 20);
    EXPECT_EQ(panel.Left(), 10);
    EXPECT_EQ(panel.Width(), 120);
    EXPECT_EQ(panel.Height(), 80);
    panel.SetCaption("音楽");
    EXPECT_EQ(panel.Caption(), "音楽");
    panel.Detach();
    // Detach clears hPanel to 0.
    EXPECT_EQ(panel.hPanel, 0);
}

TEST(Button, BlurMovesTheFocusToTheEscapeWindow) {
    QWidget window;
    auto* button = new QPushButton("終了", &window);
    auto* escape = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    button->setFocus();
    ClassButton helper;
    helper.SetEscape(escape);
    button->setFocus();
    // BlurFocus sends focus to the widget given to SetEscape, not to the next widget in tab order.
    helper.BlurFocus(button);
    EXPECT_EQ(QApplication::focusWidget(), escape);
    helper.FlatStyle(button, true);
    EXPECT_TRUE(button->isFlat());
    helper.Alignment(button, 1);
    // Alignment(button, 1) is checked through the bits under mask 0x300 of the button's window
    // style, which read 0x200.
    EXPECT_EQ(GetWindowLong(HandleOf(button), GWL_STYLE) & 0x300, 0x200u);
}

TEST(Button, ABlurOnPressKeepsTheClick) {
    // The title strip and library buttons blur on press (and on release); a mouse
    // click must still reach them.
    QWidget window;
    auto* button = new QPushButton("終了", &window);
    auto* escape = new QLineEdit(&window);
    button->setGeometry(0, 0, 80, 24);
    escape->setGeometry(0, 30, 80, 24);
    ClassButton helper;
    helper.SetEscape(escape);
    int clicks = 0;
    QObject::connect(button, &QPushButton::pressed, [&] { helper.BlurFocus(button); });
    QObject::connect(button, &QPushButton::released, [&] { helper.BlurFocus(button); });
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    window.activateWindow();
    // The window has to be active before the click, or the focus checks at the end would not
    // reflect BlurFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    // Exactly one click is counted, even though focus leaves the button on both press and release.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), escape);
    EXPECT_FALSE(button->hasFocus());
}

TEST(Menu, RadioMarkAndNothingForMinusOne) {
    QWidget window;
    auto* bar = new QMenuBar(&window);
    QMenu* file = bar->addMenu("ファイル(&F)");
    QMenu* view = bar->addMenu("表示(&V)");
    for (const char* text : {"小", "中", "大"}) view->addAction(text);
    file->addAction("開く");
    ClassMenu menu;
    menu.SetOwner(&window);
    // The fourth argument -1 leaves actions()[1] unchecked. With 1 it becomes checked, and the
    // next call on item 2 moves the check there and clears item 1, as a radio group does.
    menu.Modify(1, 0, 2, -1, -1);
    EXPECT_FALSE(view->actions()[1]->isChecked());
    menu.Modify(1, 0, 2, 1, -1);
    EXPECT_TRUE(view->actions()[1]->isChecked());
    menu.Modify(2, 0, 2, 1, -1);
    EXPECT_FALSE(view->actions()[1]->isChecked());
    EXPECT_TRUE(view->actions()[2]->isChecked());
}
