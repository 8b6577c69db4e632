// The rules of the album editor's thumbnail list, driven directly on a real list view:
// loading with progress and ESC, the selection mirrored into the records, renaming,
// reordering by drag and drop, and the commands on the selected galleries.
#include "album/AlbumRecords.h"
#include "editor/ThumbnailList.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/WindowHandle.h"
#include "settings/AppSettings.h"
#include "toolkit/ClassImageList.h"
#include "toolkit/ClassListView.h"
#include "toolkit/ListViewControl.h"
#include "toolkit/ListViewNotifications.h"
#include "platform/ProgramState.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QStandardItemModel>
#include <gtest/gtest.h>
#include <set>

namespace gb {
namespace {

// A solid colour per gallery, so comparing pictures tells which gallery an item shows; hue
// advances 37 degrees modulo 360, so n = 10 gives hue 10.
QImage Picture(int n) {
    QImage image(80, 80, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 200, 200));
    return image;
}

// The white frame an item keeps when no thumbnail was made for it.
QImage Template() {
    QImage image(80, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Drives the thumbnail rules on a real list view with 80x80 images, drag and drop, multi-select
// and label editing. Every hook records what the rules asked for, so tests can check the order of
// calls.
class ThumbnailListTest : public ::testing::Test {
protected:
    ScopedProgramState state_;
    void SetUp() override {
        window.resize(500, 300);
        images.SetListImageWidth(80);
        images.SetListImageHeight(80);
        images.Create();
        list.DragDropMode = true;
        list.MultiSelect = true;
        list.LabelEdit = true;
        list.HasColumnHeader = false;
        list.Create(HandleOf(&window), 0);
        list.DockingImageList(0, &images);
        list.Move(0, 0, 500, 300);
        window.show();

        rules.Hooks.ShowStatus = [this](std::optional<bool> busy, int16_t message) {
            // "+" means busy, "-" idle and "=" no busy value, followed by the message id, so
            // {"+2004", "-0"} is busy with 2004, then idle.
            statuses.push_back((busy ? (*busy ? "+" : "-") : "=") + std::to_string(message));
        };
        rules.Hooks.SetProgress = [this](int32_t percent) { progress.push_back(percent); };
        rules.Hooks.Thumbnail = [this](int index, bool framed) {
            // The default hook also checks that thumbnails are asked for with a frame; tests that
            // replace it drop this check.
            EXPECT_TRUE(framed);
            made.push_back(index);
            return Picture(index);
        };
        rules.Hooks.Template = [] { return Template(); };
        rules.Hooks.Inform = [this](int id, uint32_t style) { messages.push_back(std::to_string(id) + "/" + std::to_string(style)); };
        rules.Hooks.Trash = [this](const std::string& path) { trashed.push_back(path); };
    }
    void TearDown() override {
        // Lets go of a simulated ESC, so a test that stops early leaves no key held for the next
        // one.
        SimulateKeyState(VK_ESCAPE, false);
        Album = AlbumInfo();
    }
    // Back to an empty list for the next case of a table.
    void Reset() {
        TearDown();
        AppSettings = AppSettingsRecord();
        list.ClearListItems();
        images.Clear();
        // DropTarget -1 means no item is under a drag.
        rules.EditMode = rules.ListHasFocus = rules.Dragging = false;
        rules.DropTarget = -1;
        statuses.clear();
        progress.clear();
        made.clear();
        messages.clear();
        trashed.clear();
    }

    // Fills Album with galleries G1.., files g1.jpg.., in one folder, keeping GalleryCount equal
    // to the number of entries.
    void Galleries(int count) {
        Album.Folder = "/photos/旅行";
        for (int i = 1; i <= count; ++i) {
            GalleryInfo g;
            g.Title = "G" + std::to_string(i);
            g.FileName = "g" + std::to_string(i) + ".jpg";
            Album.Galleries.push_back(g);
        }
        Album.GalleryCount = int16_t(count);
    }
    // Galleries loaded into the list with the given items (1-based) selected and the
    // focus on `focused` (0: the focus stays where it is).
    void Loaded(int count, const std::set<int>& selected = {}, int focused = 0) {
        Galleries(count);
        rules.LoadThumbnails(ThumbnailList::FullReload);
        Select(selected, focused);
        // The logs are cleared after loading, so tests see only what their own actions cause.
        statuses.clear();
        progress.clear();
        made.clear();
    }
    void Select(const std::set<int>& selected, int focused) {
        auto* c = Control();
        c->Selection()->clearSelection();
        // Focus is set before the selection, and SelectionChanged is called by hand because the
        // item states are set directly; callers count from 1, the list from 0.
        if (focused) c->SetState(focused - 1, LVIS_FOCUSED, true);
        for (int k = 1; k <= list.ListItemCount(); ++k) list.SetListItemState(k - 1, LVIS_SELECTED, selected.count(k) > 0);
        rules.SelectionChanged();
    }
    // Reaches the Qt control behind the list's handle, so its view and selection model can be
    // driven directly.
    ListViewControl* Control() { return static_cast<ListViewControl*>(WidgetOf(list.hListView)); }
    // The middle of item k (0-based) in the control's coordinates.
    QPoint ItemPoint(int k) {
        QAbstractItemView* view = Control()->View();
        const QRect r = view->visualRect(Control()->Model()->index(k, 0));
        // Mapped from the viewport to the control, the coordinates Hovered and Dropped take.
        return view->viewport()->mapTo(Control(), r.center());
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const GalleryInfo& g : Album.Galleries) titles.push_back(g.Title);
        return titles;
    }
    std::vector<std::string> ItemTexts() {
        std::vector<std::string> texts;
        for (int k = 0; k < list.ListItemCount(); ++k) texts.push_back(list.ListItems(k));
        return texts;
    }
    std::set<int> SelectedItems() {
        std::set<int> selected;
        for (int k = 0; k < list.ListItemCount(); ++k)
            if (list.ListItemState(k, LVIS_SELECTED)) selected.insert(k + 1);
        return selected;
    }
    std::set<int> SelectedGalleries() {
        std::set<int> selected;
        for (size_t i = 0; i < Album.Galleries.size(); ++i)
            if (Album.Galleries[i].Selected) selected.insert(int(i + 1));
        return selected;
    }
    // The picture an item shows.
    QImage ItemPicture(int k) { return images.Extract(list.ListItemImage(k), 0).convertToFormat(QImage::Format_RGB32); }

    QWidget window;
    ClassImageList images;
    ClassListView list;
    ThumbnailList rules{list, images};
    std::vector<std::string> statuses;
    std::vector<int32_t> progress;
    std::vector<int> made;
    std::vector<std::string> messages;
    std::vector<std::string> trashed;
};

// Item data holds the 1-based gallery number. Progress is the share of items done, rounded: 1/3
// gives 33 and 2/3 gives 67. It is followed by a 0 that clears it.
TEST_F(ThumbnailListTest, AFullReloadShowsEveryGalleryWithProgressAndEndsReady) {
    Galleries(3);
    rules.LoadThumbnails(ThumbnailList::FullReload);
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"G1", "G2", "G3"}));
    EXPECT_EQ(made, (std::vector<int>{1, 2, 3}));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(list.ItemData(k), k + 1);
        EXPECT_EQ(ItemPicture(k), Picture(k + 1)) << k;
    }
    EXPECT_EQ(progress, (std::vector<int32_t>{33, 67, 100, 0}));
    EXPECT_EQ(statuses, (std::vector<std::string>{"+2004", "-0"}));

    // An album without pictures: an empty list, and the load ends at once.
    Album = AlbumInfo();
    statuses.clear();
    progress.clear();
    rules.LoadThumbnails(ThumbnailList::FullReload);
    EXPECT_EQ(list.ListItemCount(), 0);
    // With no galleries, progress is only reset to 0.
    EXPECT_EQ(progress, std::vector<int32_t>{0});
    EXPECT_EQ(statuses, (std::vector<std::string>{"+2004", "-0"}));
}

// ESC goes down inside the tenth thumbnail, so no more thumbnails are made but all 100 items are
// still added. The Inform hook lets ESC go, so the message comes only once. Items 11..100 keep the
// white frame with their titles.
TEST_F(ThumbnailListTest, EscapeAfterTheTenthThumbnailLeavesEmptyFramesWithTitles) {
    Galleries(100);
    rules.Hooks.Thumbnail = [this](int index, bool) {
        made.push_back(index);
        if (index == 10) SimulateKeyState(VK_ESCAPE, true);
        return Picture(index);
    };
    // The user lets go of ESC while the message is shown.
    rules.Hooks.Inform = [this](int id, uint32_t style) {
        messages.push_back(std::to_string(id) + "/" + std::to_string(style));
        SimulateKeyState(VK_ESCAPE, false);
    };
    rules.LoadThumbnails(ThumbnailList::FullReload);
    EXPECT_EQ(made.size(), 10u);
    EXPECT_EQ(messages, std::vector<std::string>{"10010/" + std::to_string(MB_ICONINFORMATION)});
    ASSERT_EQ(list.ListItemCount(), 100);
    EXPECT_EQ(ItemPicture(9), Picture(10));
    for (int k = 10; k < 100; ++k) {
        EXPECT_EQ(ItemPicture(k), Template()) << k;
        EXPECT_EQ(list.ListItems(k), "G" + std::to_string(k + 1));
    }
    EXPECT_EQ(progress.back(), 0);
    EXPECT_EQ(statuses.back(), "-0");
}

// Held throughout, ESC stops thumbnails after the first, and a message comes once for each of the
// four items.
TEST_F(ThumbnailListTest, EscapeHeldDownAsksAfterEveryFurtherItem) {
    Galleries(4);
    SimulateKeyState(VK_ESCAPE, true);
    rules.LoadThumbnails(ThumbnailList::FullReload);
    EXPECT_EQ(made, std::vector<int>{1});
    EXPECT_EQ(messages.size(), 4u);
}

TEST_F(ThumbnailListTest, AFailingThumbnailKeepsTheEmptyFrameAndTheLoadGoesOn) {
    Galleries(3);
    // Gallery 2 throws and gallery 3 returns a null image; both keep the white frame, and gallery
    // 3 is still asked for.
    rules.Hooks.Thumbnail = [this](int index, bool) -> QImage {
        made.push_back(index);
        if (index == 2) throw std::runtime_error("undecodable");
        return index == 3 ? QImage() : Picture(index);
    };
    rules.LoadThumbnails(ThumbnailList::FullReload);
    EXPECT_EQ(made, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ItemPicture(0), Picture(1));
    EXPECT_EQ(ItemPicture(1), Template());
    EXPECT_EQ(ItemPicture(2), Template());
    EXPECT_EQ(statuses.back(), "-0");
}

TEST_F(ThumbnailListTest, TheSmartViewerFollowsTheLoadAndReturnsToTheTop) {
    // Reset starts each pass on an empty list. With SmartViewer on, the view scrolls along with
    // the load, so it is past the top by gallery 60; either way it ends at the top.
    for (bool smart : {true, false}) {
        Reset();
        AppSettings.SmartViewer = smart;
        Galleries(60);
        int followed = 0;
        rules.Hooks.Thumbnail = [&](int index, bool) {
            if (index == 60) followed = Control()->View()->verticalScrollBar()->value();
            return Picture(index);
        };
        rules.LoadThumbnails(ThumbnailList::FullReload);
        EXPECT_EQ(followed > 0, smart);
        EXPECT_EQ(Control()->View()->verticalScrollBar()->value(), 0);
    }
}

TEST_F(ThumbnailListTest, RefreshAndAppendUseTheImagesTheItemsCarry) {
    Loaded(3);
    Album.Gallery(2).Title = "改名";
    list.SetItemData(0, 3); // as after a move: item 1 shows picture 3
    // A refresh re-reads titles and makes no thumbnails; each item picks its image by its item
    // data, so item 1 shows picture 3.
    rules.LoadThumbnails(ThumbnailList::RefreshItems);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"G1", "改名", "G3"}));
    EXPECT_EQ(ItemPicture(0), Picture(3));

    GalleryInfo added;
    added.Title = "新着";
    Album.Galleries.push_back(added);
    Album.GalleryCount = 4;
    // Only the new last gallery is added, and exactly one thumbnail, number 4, is made for it.
    rules.LoadThumbnails(ThumbnailList::AppendLast);
    EXPECT_EQ(made, std::vector<int>{4});
    EXPECT_EQ(list.ListItemCount(), 4);
    EXPECT_EQ(list.ListItems(3), "新着");
    EXPECT_EQ(list.ItemData(3), 4);
    EXPECT_EQ(ItemPicture(3), Picture(4));
}

TEST_F(ThumbnailListTest, DroppingSelectedGalleriesMovesThemInFrontOfTheTarget) {
    struct Case {
        const char* what;
        bool editMode;
        std::set<int> selected;
        int dropOnto; // item (1-based); 0: empty space below the items
        std::vector<std::string> order;
    } cases[] = {
        {"2 and 5 onto 4", true, {2, 5}, 4, {"G1", "G3", "G2", "G5", "G4", "G6"}},
        {"1 and 2 onto 6", true, {1, 2}, 6, {"G3", "G4", "G5", "G1", "G2", "G6"}},
        {"6 onto 1", true, {6}, 1, {"G6", "G1", "G2", "G3", "G4", "G5"}},
        {"onto a selected gallery", true, {2, 5}, 5, {"G1", "G2", "G3", "G4", "G5", "G6"}},
        {"onto empty space", true, {2, 5}, 0, {"G1", "G2", "G3", "G4", "G5", "G6"}},
        {"outside edit mode", false, {2, 5}, 4, {"G1", "G2", "G3", "G4", "G5", "G6"}},
    };
    for (const Case& c : cases) {
        Reset();
        // The focus goes on the first selected item.
        Loaded(6, c.selected, *c.selected.begin());
        rules.EditMode = c.editMode;
        // Only in edit mode does a drag start, setting Dragging and marking the selected items
        // cut.
        rules.DragStarted();
        EXPECT_EQ(rules.Dragging, c.editMode) << c.what;
        for (int k : c.selected) EXPECT_EQ(list.ListItemState(k - 1, LVIS_CUT), c.editMode) << c.what;
        // (490, 290) lies below the six items in the 500x300 control, so it counts as empty space
        // and DropTarget becomes -1.
        const QPoint at = c.dropOnto ? ItemPoint(c.dropOnto - 1) : QPoint(490, 290);
        rules.Hovered(1, at.x(), at.y());
        if (c.editMode) {
            EXPECT_EQ(rules.DropTarget, c.dropOnto - 1) << c.what;
        }
        const int16_t moved = rules.Dropped(at.x(), at.y());
        // The refresh brings the item texts in line with the reordered records; pictures follow
        // their galleries through the item data.
        rules.LoadThumbnails(ThumbnailList::RefreshItems);

        EXPECT_EQ(Titles(), c.order) << c.what;
        EXPECT_EQ(ItemTexts(), c.order) << c.what;
        const bool changed = c.order != std::vector<std::string>{"G1", "G2", "G3", "G4", "G5", "G6"};
        EXPECT_EQ(moved != 0, changed) << c.what;
        for (int k = 0; k < 6; ++k) {
            // Each picture follows its gallery; the moved galleries stay selected.
            const int gallery = std::stoi(c.order[size_t(k)].substr(1));
            EXPECT_EQ(ItemPicture(k), Picture(gallery)) << c.what << " item " << k;
            EXPECT_EQ(list.ListItemState(k, LVIS_SELECTED), c.selected.count(gallery) > 0) << c.what;
            EXPECT_FALSE(list.ListItemState(k, LVIS_CUT)) << c.what;
            EXPECT_FALSE(list.ListItemState(k, LVIS_DROPHILITED)) << c.what;
        }
        // Copying the selection back into the records keeps the number of selected galleries.
        rules.SelectionChanged();
        EXPECT_EQ(SelectedGalleries().size(), c.selected.size()) << c.what;
        EXPECT_FALSE(rules.Dragging);
    }
}

TEST_F(ThumbnailListTest, TheDropHighlightFollowsTheMouseWhileTheButtonIsDown) {
    Loaded(6, {1}, 1);
    rules.EditMode = true;
    rules.DragStarted();
    const QPoint third = ItemPoint(2), fourth = ItemPoint(3);
    // With the button down (1), the highlight and DropTarget move to the item under the mouse.
    rules.Hovered(1, third.x(), third.y());
    EXPECT_TRUE(list.ListItemState(2, LVIS_DROPHILITED));
    rules.Hovered(1, fourth.x(), fourth.y());
    EXPECT_FALSE(list.ListItemState(2, LVIS_DROPHILITED));
    EXPECT_TRUE(list.ListItemState(3, LVIS_DROPHILITED));
    EXPECT_EQ(rules.DropTarget, 3);
    rules.Hovered(0, third.x(), third.y()); // the button is up: nothing follows
    EXPECT_EQ(rules.DropTarget, 3);
    // Empty space clears both the target and the highlight.
    rules.Hovered(1, 490, 290);
    EXPECT_EQ(rules.DropTarget, -1);
    EXPECT_FALSE(list.ListItemState(3, LVIS_DROPHILITED));
}

TEST_F(ThumbnailListTest, TheCurrentItemAndTheCommandsFollowSelectionFocusAndMode) {
    struct Case {
        std::set<int> selected;
        int focused;
        bool editMode, listHasFocus;
        int16_t selectedGallery;
        bool canMail, canErase;
    } cases[] = {
        {{}, 1, true, true, 0, false, false},
        {{3}, 3, true, true, 3, true, true},
        {{1, 2, 3, 4, 5}, 2, false, true, 2, true, false},
        {{1, 2, 3, 4, 5, 6}, 2, true, true, 2, false, true},
        {{2, 3}, 5, true, true, 0, false, true}, // the focused item is not selected
        {{2}, 2, true, false, 2, true, false},   // the list does not have the focus
    };
    for (const Case& c : cases) {
        Reset();
        Loaded(8, c.selected, c.focused);
        rules.EditMode = c.editMode;
        rules.ListHasFocus = c.listHasFocus;
        EXPECT_EQ(rules.SelectedGallery(), c.selectedGallery);
        EXPECT_EQ(rules.CanMail(), c.canMail) << c.selected.size();
        EXPECT_EQ(rules.CanErase(), c.canErase) << c.selected.size();
        EXPECT_EQ(SelectedGalleries(), c.selected);
    }
}

TEST_F(ThumbnailListTest, PlayingStartsFromTheCurrentItemOrTheFirstSelected) {
    Loaded(5, {}, 1);
    // Nothing selected: nothing plays. A selected focused item plays first. When the focused item
    // is not selected, play starts from the first selected, gallery 2.
    EXPECT_FALSE(rules.PlaySelected());
    Select({4}, 4);
    EXPECT_TRUE(rules.PlaySelected());
    EXPECT_EQ(Album.CurrentGallery, 4);
    Select({2, 3}, 5);
    EXPECT_TRUE(rules.PlaySelected());
    EXPECT_EQ(Album.CurrentGallery, 2);
}

TEST_F(ThumbnailListTest, RenamingTakesAnyTextInEditModeAndIsRefusedOutsideIt) {
    Loaded(3, {2}, 2);
    list.SetListItems(1, 0, "typed"); // what the label editor shows before the end
    // Outside edit mode the rename is refused, the item gets its old title back, and message 10011
    // is shown.
    EXPECT_FALSE(rules.LabelEdited("G2", "typed"));
    EXPECT_EQ(list.ListItems(1), "G2");
    EXPECT_EQ(Album.Gallery(2).Title, "G2");
    EXPECT_EQ(messages, std::vector<std::string>{"10011/" + std::to_string(MB_ICONINFORMATION)});

    rules.EditMode = true;
    // In edit mode any text is accepted, even an empty one, and no further message appears.
    EXPECT_TRUE(rules.LabelEdited("G2", "浜辺"));
    EXPECT_EQ(Album.Gallery(2).Title, "浜辺");
    EXPECT_TRUE(rules.LabelEdited("浜辺", ""));
    EXPECT_EQ(Album.Gallery(2).Title, "");
    EXPECT_EQ(list.ListItems(1), "");
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ThumbnailListTest, SelectAllMarksEveryGallery) {
    Loaded(4, {1}, 1);
    rules.SelectAll();
    rules.SelectionChanged();
    EXPECT_EQ(SelectedItems(), (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(SelectedGalleries(), (std::set<int>{1, 2, 3, 4}));
    // Selecting everything reports busy with message 0, then idle.
    EXPECT_EQ(statuses, (std::vector<std::string>{"+0", "-0"}));
}

TEST_F(ThumbnailListTest, EraseAndMailWorkOnTheSelectedGalleries) {
    Loaded(4, {2, 4}, 2);
    rules.EraseSelected();
    // Each selected gallery's path is the folder, "/", then its file name, passed to Trash in list
    // order.
    EXPECT_EQ(trashed, (std::vector<std::string>{"/photos/旅行/g2.jpg", "/photos/旅行/g4.jpg"}));
    // A name that is no plain entry of the album folder never reaches the trash, however
    // it came into the records.
    trashed.clear();
    for (const char* hostile : {"../victim.jpg", "/etc/passwd", "a/b.jpg", ".."}) {
        Album.Gallery(2).FileName = hostile;
        rules.EraseSelected();
        // A rejected name skips only its own gallery, so g4 is still trashed.
        EXPECT_EQ(trashed, (std::vector<std::string>{"/photos/旅行/g4.jpg"})) << hostile;
        trashed.clear();
    }
    Album.Gallery(2).FileName = "g2.jpg";

    std::string paths, titles;
    int32_t answer = 0;
    // Receives paths and titles each joined with ';'. A non-zero return shows message 10016 with a
    // stop icon, and 0 shows nothing.
    rules.Hooks.Mail = [&](const std::string& p, const std::string& t) {
        paths = p;
        titles = t;
        return answer;
    };
    rules.MailSelected();
    EXPECT_EQ(paths, "/photos/旅行/g2.jpg;/photos/旅行/g4.jpg");
    EXPECT_EQ(titles, "G2;G4");
    EXPECT_TRUE(messages.empty());
    answer = 2;
    rules.MailSelected();
    EXPECT_EQ(messages, std::vector<std::string>{"10016/" + std::to_string(MB_ICONSTOP)});
}

} // namespace
} // namespace gb
