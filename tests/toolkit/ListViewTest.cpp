// The list-view wrapper: drag without DragDropMode, SelIndex, label editing with the
// Escape rule, the selection kept visible, item changes.
#include "toolkit/ClassImageList.h"
#include "toolkit/ClassListView.h"
#include "toolkit/ListViewControl.h"
#include "platform/window/WindowCapture.h"

#include <QLineEdit>
#include <QPaintEvent>
#include <QListView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QTest>
#include <gtest/gtest.h>

using namespace gb;

namespace {

// Before each test the fixture shows a 400x300 window and waits until it is exposed. Make then
// fills that whole window with a multi-select list of three items.
struct ListViewFixture : ::testing::Test {
    QWidget window;
    ClassListView list;
    void SetUp() override {
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void Make(bool dragDrop, bool labelEdit = false) {
        list.DragDropMode = dragDrop;
        list.MultiSelect = true;
        list.LabelEdit = labelEdit;
        list.Create(HandleOf(&window), 0);
        list.Move(0, 0, 400, 300);
        for (const char* text : {"さくら", "もみじ", "ふじ"}) list.AddListItem(text);
        // Pending events are run here so that visualRect, which Centre uses, reflects the items
        // just added.
        QApplication::processEvents();
    }
    // Mouse input goes to the viewport of the view that ListViewControl is currently showing.
    QWidget* Viewport() { return static_cast<ListViewControl*>(WidgetOf(list.hListView))->View()->viewport(); }
    QPoint Centre(int row) {
        auto* c = static_cast<ListViewControl*>(WidgetOf(list.hListView));
        return c->View()->visualRect(c->Model()->index(row, 0)).center();
    }
};

} // namespace

// Without DragDropMode, a press followed by a 40,40 move still takes the capture to hListView. The
// release frees the capture, and neither Drag nor Drop is raised.
TEST_F(ListViewFixture, DragWithoutDragDropModeCapturesButRaisesNothing) {
    Make(false);
    int drags = 0, drops = 0;
    list.Events.Drag = [&](int32_t) { ++drags; };
    list.Events.Drop = [&](int32_t, int32_t) { ++drops; };
    QPoint from = Centre(0);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Viewport(), from + QPoint(40, 40));
    EXPECT_EQ(GetCapture(), list.hListView);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, from + QPoint(40, 40));
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(drags, 0);
    EXPECT_EQ(drops, 0);
}

// With DragDropMode, dragging item 1 raises Drag exactly once with index 1. Drop receives the
// release point mapped from viewport coordinates into the control's coordinates.
TEST_F(ListViewFixture, DragAndDropWithDragDropMode) {
    Make(true);
    std::vector<int> dragged;
    QPoint dropped(-1, -1);
    list.Events.Drag = [&](int32_t item) { dragged.push_back(item); };
    list.Events.Drop = [&](int32_t x, int32_t y) { dropped = QPoint(x, y); };
    QPoint from = Centre(1);
    QPoint to = from + QPoint(60, 50);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Viewport(), to);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(dragged, std::vector<int>{1});
    QWidget* control = WidgetOf(list.hListView);
    EXPECT_EQ(dropped, Viewport()->mapTo(control, to));
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ListViewFixture, SelIndexNeedsFocusAndSelection) {
    Make(false);
    // SelIndex reports an item only when it is both focused and selected, so it is -1 right after
    // Make.
    EXPECT_EQ(list.SelIndex(), -1);
    list.SetListItemState(0, 2, true); // selected but not focused
    list.SetSelIndex(-1);              // nothing is both: nothing changes
    EXPECT_TRUE(list.ListItemState(0, 2));
    EXPECT_EQ(list.SelIndex(), -1);

    // SetSelIndex(2) makes item 2 both focused and selected. Item 0 keeps its selection under
    // multi-select, which is why SelCount is 2.
    list.SetSelIndex(2);
    EXPECT_EQ(list.SelIndex(), 2);
    EXPECT_EQ(list.SelCount(), 2);
    // Clearing with -1 takes the selection from item 2 only, and item 0 stays selected.
    list.SetSelIndex(-1);
    EXPECT_EQ(list.SelIndex(), -1);
    EXPECT_FALSE(list.ListItemState(2, 2));
    EXPECT_TRUE(list.ListItemState(0, 2));
}

TEST_F(ListViewFixture, ItemChangeCarriesTheNewState) {
    Make(false);
    std::vector<std::pair<int, int>> changes;
    list.Events.ItemChange = [&](int32_t item, int32_t state) { changes.emplace_back(item, state); };
    list.SetListItemState(1, 4, true); // cut
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), std::make_pair(1, 4));
    list.SetSelIndex(1);
    // Each event carries the item's whole state rather than just the bit that changed. Here the
    // cut bit 4 stays alongside the 2 and 1 that SetSelIndex adds, 7 in all.
    EXPECT_EQ(changes.back(), std::make_pair(1, 4 | 2 | 1));
}

TEST_F(ListViewFixture, EscapeCancelsALabelEditWithoutAnEvent) {
    Make(false, true);
    std::vector<std::pair<std::string, std::string>> edits;
    list.Events.Edit = [&](const std::string& before, const std::string& after) { edits.emplace_back(before, after); };

    struct Case {
        Qt::Key key;
        bool raised;
    } cases[] = {{Qt::Key_Escape, false}, {Qt::Key_Return, true}};
    for (const Case& c : cases) {
        list.Edit(1);
        // Edit(1) opens a QLineEdit and moves focus into it, which is how the test finds the
        // editor.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText("かえで");
        QTest::keyClick(editor, c.key);
        QApplication::processEvents();
        // The Escape case runs first, so the list of edits is empty after it and holds one entry
        // only after Return.
        EXPECT_EQ(!edits.empty(), c.raised) << c.key;
    }
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].first, "もみじ");
    EXPECT_EQ(edits[0].second, "かえで");
    // The wrapper never takes the new text on its own.
    EXPECT_EQ(list.ListItems(1), "もみじ");
}

TEST_F(ListViewFixture, HideSelectionTrueKeepsTheSelectionDrawnWithoutFocus) {
    QLineEdit other(&window);
    other.show();
    for (bool hide : {true, false}) {
        ClassListView view;
        view.HideSelection = hide;
        view.Create(HandleOf(&window), 0);
        view.Move(0, 40, 300, 200);
        view.AddListItem("選択");
        auto* c = static_cast<ListViewControl*>(WidgetOf(view.hListView));
        QPalette p = c->View()->palette();
        // Highlight is set to red in both the active and inactive groups, so a red pixel shows the
        // selection no matter where focus is.
        for (auto group : {QPalette::Active, QPalette::Inactive}) p.setColor(group, QPalette::Highlight, Qt::red);
        c->View()->setPalette(p);
        view.SetSelIndex(0);
        // Focus moves to another widget, so what is drawn is the look of a selection without
        // focus.
        other.setFocus();
        QApplication::processEvents();
        QImage shot = c->View()->viewport()->grab().toImage();
        QRect item = c->View()->visualRect(c->Model()->index(0, 0));
        bool red = false;
        for (int x = item.left(); x <= item.right() && !red; ++x)
            for (int y = item.top(); y <= item.bottom() && !red; ++y) red = shot.pixelColor(x, y) == QColor(Qt::red);
        EXPECT_EQ(red, hide) << "HideSelection " << hide;
    }
}

// Records the regions the viewport is asked to paint.
struct PaintRegions : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
        // Each paint region is added to the running union. Returning false lets the viewport paint
        // as usual.
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST_F(ListViewFixture, UpdateRedrawsOnlyTheItemsOfItsRange) {
    Make(true);
    list.AddListItem("うめ");
    auto* c = static_cast<ListViewControl*>(WidgetOf(list.hListView));
    auto rect = [&](int row) { return c->View()->visualRect(c->Model()->index(row, 0)); };
    PaintRegions regions;
    Viewport()->installEventFilter(&regions);
    struct Case {
        int from, to;
        std::vector<int> drawn;
    } cases[] = {{1, 2, {1, 2}}, {2, 0, {2}}, {0, 0, {0}}, {2, 9, {2, 3}}};
    for (const Case& k : cases) {
        for (int round = 0; round < 3; ++round) QApplication::processEvents(); // earlier layouts and paints
        // The recorded region is cleared after the earlier paints have been flushed, so only what
        // Update causes is checked.
        regions.painted = QRegion();
        list.Update(k.from, k.to);
        QApplication::processEvents();
        for (int row = 0; row < 4; ++row) {
            const bool wanted = std::find(k.drawn.begin(), k.drawn.end(), row) != k.drawn.end();
            EXPECT_EQ(regions.painted.contains(rect(row).center()), wanted) << k.from << "-" << k.to << " row " << row;
        }
    }
}

TEST(ListViewStyle, ViewStyleSwitchesAndCreationBits) {
    QWidget window;
    ClassListView list;
    // SetStyle(1) before Create makes the control start in report view, where column headers and
    // sub-items exist.
    list.SetStyle(1);
    list.HasColumnHeader = false;
    list.Create(HandleOf(&window), 0);
    auto* c = static_cast<ListViewControl*>(WidgetOf(list.hListView));
    EXPECT_EQ(c->View(), static_cast<QAbstractItemView*>(c->ReportView()));
    EXPECT_EQ(list.Style(), 1);
    list.AddColumnHeader(0, 100, "タイトル");
    list.AddColumnHeader(0, 200, "場所");
    list.AddListItem("旅行");
    list.SetListItems(0, 1, "/home/album");
    EXPECT_EQ(list.ColumnHeaderCount(), 2);
    EXPECT_EQ(list.ColumnHeaders(1), "場所");
    EXPECT_EQ(list.ColumnHeaderLength(1), 200);
    EXPECT_EQ(list.ListItems(0, 1), "/home/album");
    list.SetStyle(0);
    // SetStyle(0) swaps in the icon view on the same control, and the model's rows and columns are
    // left as they were.
    EXPECT_EQ(c->View(), static_cast<QAbstractItemView*>(c->IconView()));
    // No DragDropMode: the icons arrange themselves; single selection.
    EXPECT_EQ(c->IconView()->movement(), QListView::Static);
    EXPECT_EQ(c->View()->selectionMode(), QAbstractItemView::SingleSelection);
    list.Destroy();
    EXPECT_EQ(list.hListView, 0);
    // Destroy zeroes hListView and leaves the window's "COUNTER" property at 0.
    EXPECT_EQ(GetProp(HandleOf(&window), "COUNTER"), 0);
}
