// Up-down, animation, calendar, tab strip, extended combo box, rebar, drag list.
#include "toolkit/ClassAnimate.h"
#include "toolkit/ClassCalendar.h"
#include "toolkit/ClassComboBoxEx.h"
#include "toolkit/ClassDragListBox.h"
#include "toolkit/ClassProgress.h"
#include "toolkit/ClassReBar.h"
#include "toolkit/ReBarControl.h"
#include "toolkit/ClassTabStrip.h"
#include "toolkit/ClassToolBar.h"
#include "toolkit/ClassUpDown.h"
#include "platform/ErrorRecord.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace gb;

namespace {

// A framework control handed to a wrapper as a partner.
struct Partner : InterfaceDock {
    // The framework control's handle, taken once when the partner is made.
    std::intptr_t handle;
    explicit Partner(QWidget* w) : handle(HandleOf(w)) {}
    std::intptr_t Handle() override { return handle; }
    // Superclass returns 0 and Receive does nothing; the partner only hands its handle to the
    // wrapper.
    int32_t Superclass() override { return 0; }
    void Receive(InterfaceDock*) override {}
};

} // namespace

TEST(UpDown, ModeOneClampsTheBuddyTextAtTheTop) {
    QWidget window;
    auto* text = new QLineEdit(&window);
    text->setGeometry(10, 10, 40, 20);
    Partner buddy(text);
    ClassUpDown spin;
    spin.Mode = 1;
    spin.DockingBuddy(&buddy);
    spin.Create(HandleOf(&window), 0);
    spin.SetMin(0);
    spin.SetMax(10);
    spin.SetCurrent(10);
    auto* control = static_cast<UpDownControl*>(WidgetOf(spin.hUpDown));
    // At the maximum of 10, stepping up leaves both the text and Current at 10; stepping down then
    // writes 9.
    control->Step(+1);
    EXPECT_EQ(text->text(), "10");
    EXPECT_EQ(spin.Current(), 10);
    control->Step(-1);
    EXPECT_EQ(text->text(), "9");
    EXPECT_EQ(spin.Mode, 1);
    // Beside the buddy.
    EXPECT_EQ(spin.Left(), text->geometry().right() + 1);
}

TEST(UpDown, ModeZeroLetsTheControlWriteTheBuddy) {
    QWidget window;
    auto* text = new QLineEdit(&window);
    Partner buddy(text);
    ClassUpDown spin;
    spin.DockingBuddy(&buddy);
    spin.Create(HandleOf(&window), 0);
    spin.SetMin(1);
    spin.SetMax(50);
    spin.SetCurrent(50);
    // Mode 0 leaves the buddy's text to the control, which also stops at the maximum of 50.
    static_cast<UpDownControl*>(WidgetOf(spin.hUpDown))->Step(+1);
    EXPECT_EQ(text->text(), "50");
}

TEST(Animate, LoadFromLibraryOpensTheClipOfThatLibrary) {
    QWidget window;
    ClassAnimate clip;
    clip.Create(HandleOf(&window), 0);
    auto* control = static_cast<AnimateControl*>(WidgetOf(clip.hAnimate));
    // Clip 7 of the test library has three frames, red, green and blue, in that order.
    ASSERT_TRUE(clip.LoadFromLibrary(GB_TEST_CLIPS, 7));
    ASSERT_EQ(control->FrameCount(), 3);
    // The control is sized to 16 by 16 so that 8,8 is the centre of each grabbed frame.
    control->resize(16, 16);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        control->Seek(i);
        EXPECT_EQ(control->grab().toImage().pixelColor(8, 8), colours[i]) << i;
    }
    EXPECT_FALSE(clip.LoadFromLibrary(GB_TEST_CLIPS, 8));                    // no such clip there
    EXPECT_FALSE(clip.LoadFromLibrary("/nonexistent/clips.so", 7));          // no such library
    ASSERT_TRUE(clip.LoadFromLibrary("", 1));                                // the desktop's own: the busy clip
    EXPECT_EQ(control->FrameCount(), 12);
    clip.Unload();
}

TEST(Animate, RepeatLoopsTheWholeClipAndResetShowsTheFirstFrame) {
    QWidget window;
    ClassAnimate busy;
    busy.Create(HandleOf(&window), 0);
    // Resource 1 of library 0 gives the same twelve-frame busy clip as the desktop's own clip
    // above.
    ASSERT_TRUE(busy.LoadFromResource(0, 1));
    auto* control = static_cast<AnimateControl*>(WidgetOf(busy.hAnimate));
    int frames = control->FrameCount();
    ASSERT_EQ(frames, 12);
    for (bool repeat : {true, false}) {
        busy.Play(repeat);
        std::vector<int> seen;
        // Steps two frames past the end to see what follows the last frame.
        for (int i = 0; i < frames + 2; ++i) {
            seen.push_back(control->Frame());
            control->Step();
        }
        // Either way the last frame comes in its place. With repeat, the next frame is 0 and play
        // goes on; without it, the clip stops on the last frame.
        EXPECT_EQ(seen[size_t(frames - 1)], frames - 1);
        if (repeat) {
            EXPECT_EQ(seen[size_t(frames)], 0);
            EXPECT_TRUE(control->Playing());
        } else {
            EXPECT_EQ(seen.back(), frames - 1);
            EXPECT_FALSE(control->Playing());
        }
    }
    busy.Play(true);
    control->Step();
    // Reset returns to frame 0 and stops play, even during repeating play.
    busy.Reset();
    EXPECT_EQ(control->Frame(), 0);
    EXPECT_FALSE(control->Playing());
}

TEST(Calendar, ARangeOfAtMostSelLimitDays) {
    QWidget window;
    ClassCalendar calendar;
    calendar.MultiSelect = true;
    calendar.Create(HandleOf(&window), 0);
    calendar.SetSelLimit(10);
    // Dates are day counts, so a range is a pair of day numbers.
    double may3 = DayCountOfDate(QDate(2024, 5, 3));
    // May 3 to May 5 is three days, within the limit of 10.
    EXPECT_TRUE(calendar.SelRange(may3, may3 + 2));
    EXPECT_EQ(calendar.SelMin(), may3);
    EXPECT_EQ(calendar.SelMax(), may3 + 2);
    EXPECT_FALSE(calendar.SelRange(may3, may3 + 10)); // eleven days
    // A refused range leaves the earlier selection in place.
    EXPECT_EQ(calendar.SelMax(), may3 + 2);

    int changes = 0;
    calendar.Events.Change = [&] { ++changes; };
    auto* control = static_cast<CalendarControl*>(WidgetOf(calendar.hCalendar));
    // Choose with extend false starts a selection, and with extend true it stretches the
    // selection, but only to ten days in all: June 1 to June 10. Each Choose raises one Change.
    control->Choose(QDate(2024, 6, 1), false);
    control->Choose(QDate(2024, 6, 30), true); // stops after ten days
    EXPECT_EQ(calendar.SelMin(), DayCountOfDate(QDate(2024, 6, 1)));
    EXPECT_EQ(calendar.SelMax(), DayCountOfDate(QDate(2024, 6, 10)));
    EXPECT_EQ(changes, 2);
}

TEST(TabStrip, ChangeOnlyWhenTheUserChoosesATab) {
    QWidget window;
    window.resize(300, 200);
    ClassTabStrip tabs;
    tabs.Create(HandleOf(&window), 0);
    tabs.Move(0, 0, 200, 150);
    for (const char* caption : {"アルバム", "スライドショー", "インターネットから検索"}) tabs.AddTab(caption);
    int changes = 0;
    tabs.Events.Change = [&] { ++changes; };
    // Choosing a tab from the program raises no Change; the click on tab 2 below raises one.
    tabs.SetCurrent(1);
    EXPECT_EQ(tabs.Current(), 1);
    EXPECT_EQ(changes, 0);
    auto* control = static_cast<TabStripControl*>(WidgetOf(tabs.hTabStrip));
    window.show();
    QApplication::processEvents();
    QTest::mouseClick(control->Bar(), Qt::LeftButton, {}, control->Bar()->tabRect(2).center());
    EXPECT_EQ(tabs.Current(), 2);
    EXPECT_EQ(changes, 1);
    // The page area starts below the tabs and is narrower than the 200-pixel strip.
    EXPECT_GT(tabs.ScaleTop(), 0);
    EXPECT_LT(tabs.ScaleWidth(), 200);
}

TEST(TabStrip, WrappableTabsGoOnToRowsAndTheChosenRowMeetsThePage) {
    // Each pass gets a fresh window and strip. Five tabs in 200 pixels stay on one row unless
    // Wrappable is set.
    for (bool wrappable : {false, true}) {
        QWidget window;
        window.resize(300, 300);
        ClassTabStrip tabs;
        tabs.Wrappable = wrappable;
        tabs.Create(HandleOf(&window), 0);
        tabs.Move(0, 0, 200, 200);
        for (const char* caption : {"アルバム", "スライドショー", "インターネットから検索", "印刷", "ライブラリ"})
            tabs.AddTab(caption);
        window.show();
        QApplication::processEvents();
        auto* control = static_cast<TabStripControl*>(WidgetOf(tabs.hTabStrip));
        if (!wrappable) {
            EXPECT_EQ(tabs.Lines(), 1);
            continue;
        }
        ASSERT_GT(tabs.Lines(), 1);
        for (int i = 0; i < tabs.TabCount(); ++i) {
            EXPECT_LE(control->TabRect(i).right(), 199) << i; // every tab inside the strip
            EXPECT_LE(control->TabRect(i).bottom(), tabs.ScaleTop()) << i; // above the page
        }
        int changes = 0;
        tabs.Events.Change = [&] { ++changes; };
        // A tab of a row away from the page: chosen with the mouse, its row moves down.
        int far = -1;
        // Finds the first tab whose row lies wholly above the current tab's row, that is, a row
        // away from the page.
        for (int i = 0; i < tabs.TabCount() && far < 0; ++i)
            if (control->TabRect(i).bottom() < control->TabRect(tabs.Current()).top()) far = i;
        ASSERT_GE(far, 0);
        QTest::mouseClick(control, Qt::LeftButton, {}, control->TabRect(far).center());
        EXPECT_EQ(tabs.Current(), far);
        EXPECT_EQ(changes, 1);
        // After the click, no tab sits below the chosen tab's row, so that row now meets the page.
        for (int i = 0; i < tabs.TabCount(); ++i)
            EXPECT_LE(control->TabRect(i).top(), control->TabRect(far).top()) << i; // the chosen row is last
        EXPECT_TRUE(control->hasFocus());
        QTest::keyClick(control, Qt::Key_Right); // the keys go on choosing
        // Right chooses the next tab, or stays put when the chosen tab is the last one.
        EXPECT_EQ(tabs.Current(), far + 1 < tabs.TabCount() ? far + 1 : far);
        window.resize(2000, 300);
        tabs.Move(0, 0, 1900, 200); // wide enough: one row again
        EXPECT_EQ(tabs.Lines(), 1);
    }
}

TEST(ComboBoxEx, EventsFromItsOwnCommands) {
    QWidget window;
    ClassComboBoxEx combo;
    combo.Style = 2;
    combo.Create(HandleOf(&window), 0);
    for (const char* name : {"(なし)", "モノトーン ライブ", "セピア調 ライブ"}) combo.AddItem(name);
    combo.SetItemData(2, 13);
    // NewIndex is the index of the last item added: 2 after three items counted from 0.
    EXPECT_EQ(combo.NewIndex, 2);
    EXPECT_EQ(combo.Search("セピア調 ライブ"), 2);
    // Search needs the whole text; a prefix gives -1.
    EXPECT_EQ(combo.Search("セピア"), -1);
    int changes = 0;
    combo.Events.Change = [&] { ++changes; };
    combo.SetListIndex(1); // the program's own choice is no change
    EXPECT_EQ(changes, 0);
    auto* control = static_cast<ComboBoxExControl*>(WidgetOf(combo.hComboBoxEx));
    // Emitting activated directly stands for a user's choice, and that does raise Change.
    emit control->activated(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(combo.ItemData(2), 13);
    EXPECT_EQ(combo.EditWindow(), 0);
}

TEST(ReBar, BandsHoldTheirControls) {
    QWidget window;
    window.resize(500, 300);
    ClassToolBar bar;
    bar.SetAlign(8); // not along the parent: the rebar places it
    bar.Create(HandleOf(&window), 0);
    bar.AddButton(11, 0, 0, "新しいサムネイル", -1);
    bar.Size(200, 24);
    ClassAnimate busy;
    busy.Create(HandleOf(&window), 0);
    busy.Size(26, 26);
    ClassReBar rebar;
    rebar.Align = 0;
    rebar.FixedOrder = true;
    rebar.Create(HandleOf(&window), 0);
    int resized = 0;
    rebar.Events.Resize = [&] { ++resized; };
    // Adding a band moves the control into the rebar's widget. The rebar spans the 500-pixel
    // window, and band 0, which holds the 24-pixel tool bar, is still at least as tall as the
    // 26-pixel clip.
    rebar.AddBand(0, &bar, 0, "");
    rebar.AddBand(0, &busy, 0, "");
    EXPECT_EQ(rebar.BandCount(), 2);
    EXPECT_EQ(WidgetOf(bar.hToolBar)->parentWidget(), WidgetOf(rebar.hReBar));
    EXPECT_EQ(rebar.Width(), 500);
    EXPECT_GE(rebar.BandHeight(0), 26);
    EXPECT_GE(resized, 1);
}

TEST(ReBar, BandsThatDoNotFitGoOnToAnotherRow) {
    QWidget window;
    window.resize(400, 300);
    ClassReBar rebar;
    rebar.Align = 0;
    rebar.Create(HandleOf(&window), 0);
    std::vector<std::unique_ptr<ClassAnimate>> items;
    // Three 150-pixel bands in 400 pixels: two fit side by side in 300, and the third wraps to a
    // second row.
    for (int i = 0; i < 3; ++i) {
        items.push_back(std::make_unique<ClassAnimate>());
        items.back()->Create(HandleOf(&window), 0);
        items.back()->Size(150, 24);
        rebar.AddBand(0, items.back().get(), 0, "");
    }
    EXPECT_EQ(rebar.Lines(), 2); // two bands of 150 side by side, the third below
    auto* bar = static_cast<ReBarControl*>(WidgetOf(rebar.hReBar));
    EXPECT_EQ(bar->BandRect(0).top(), bar->BandRect(1).top());
    EXPECT_GT(bar->BandRect(2).top(), bar->BandRect(0).top());
    EXPECT_EQ(bar->BandRect(2).width(), 400); // alone in its row: the whole width
    // QRect::bottom is inclusive, so the rebar's height is the last row's bottom plus one.
    EXPECT_EQ(rebar.Height(), bar->BandRect(2).bottom() + 1);
    window.resize(800, 300);
    // After widening to 800 pixels, Calculate lays the bands out again, and all 450 pixels now fit
    // on one row.
    rebar.Calculate();
    EXPECT_EQ(rebar.Lines(), 1);
    EXPECT_EQ(bar->BandRect(2).top(), bar->BandRect(0).top());
}

TEST(DragListBox, OnlyAListBoxBecomesADragList) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* list = new QListWidget(&window);
    list->addItems({"Susie", "PNG"});
    ClassDragListBox drag;
    // The error record is cleared first, so the number read after the failed Attach comes from
    // that call.
    Err().Clear();
    EXPECT_FALSE(drag.Attach(edit));
    EXPECT_EQ(Err().Number, kObjectError);
    ASSERT_TRUE(drag.Attach(list));
    // Registered window message numbers start at 0xC000, and registering the same name again gives
    // the same number.
    EXPECT_GE(drag.DragListMessage(), 0xC000u);
    EXPECT_EQ(drag.DragListMessage(), RegisterWindowMessage("commctrl_DragListMsg"));
    int drops = 0;
    std::vector<int> checked;
    drag.Events.Drop = [&] { ++drops; };
    drag.Events.ItemCheck = [&](int32_t item) { checked.push_back(item); };
    // Moving a row in the list's model counts as a drop, and checking item 1 raises ItemCheck with
    // 1.
    list->model()->moveRow(QModelIndex(), 1, QModelIndex(), 0);
    EXPECT_EQ(drops, 1);
    list->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(checked, std::vector<int>{1});
    drag.Detach();
    // After Detach, the same move raises nothing.
    list->model()->moveRow(QModelIndex(), 1, QModelIndex(), 0);
    EXPECT_EQ(drops, 1);
}

TEST(Progress, PercentIsAByte) {
    QWidget window;
    ClassProgress progress;
    progress.Create(HandleOf(&window), 0);
    progress.SetPercent(50);
    EXPECT_EQ(progress.Percent(), 50);
    // 286 is 256 + 30, and keeping only the low byte gives 30.
    progress.SetPercent(256 + 30);
    EXPECT_EQ(progress.Percent(), 30);
}
