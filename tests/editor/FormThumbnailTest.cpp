// The album editor window in process, on a real album folder: the first fill, the busy
// state, edit mode, erasing to the trash, rebuilding, the gallery dialog, drag and
// drop through the list's events, mail, closing and the placement, and the main
// window's editor seams.
#include "../options/ModalSteps.h"
#include "album/GeneralAlbum.h"
#include "album/GeneralSheet.h"
#include "app/FormMain.h"
#include "editor/AlbumEditor.h"
#include "editor/AlbumPropertyPage.h"
#include "editor/FormThumbnail.h"
#include "editor/SlideshowPropertyPage.h"
#include "options/dialog/FormDialog.h"
#include "platform/Clock.h"
#include "platform/WindowHandle.h"
#include "platform/desktop/ShellExecute.h"
#include "plugins/GeneralPlugin.h"
#include "settings/AppSettings.h"
#include "tests/common/PersonInput.h"
#include "tests/slideshow/DialogEcho.h"
#include "toolkit/ListViewControl.h"
#include "toolkit/ListViewNotifications.h"
#include "toolkit/ToolBarControl.h"
#include "platform/ProgramState.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

namespace gb {
namespace {

using test::DialogEcho;
using test::ModalSteps;

std::string Message(const char* text, int style) {
    return "MsgBox\tGlimmerbox\t" + std::string(text) + "\t" + std::to_string(style) + "\n";
}

// Each test gets a temporary album folder named in Japanese holding four small JPEGs, a to d,
// loaded as the current album. `state_` is declared before every other member, so it is built
// first and destroyed last, after the temporary folders and the editor are gone.
class FormThumbnailTest : public ::testing::Test {
protected:
    ScopedProgramState state_;
    void SetUp() override {
        // Points the user data directory into the temporary `data` folder, so anything the program
        // puts there is created and removed with the test.
        qputenv("XDG_DATA_HOME", QDir(data.path()).filePath("share").toUtf8());
        folder = QDir(dir.path()).filePath("夏の旅").toStdString();
        QDir().mkpath(QString::fromStdString(folder));
        const char* names[] = {"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
        for (int i = 0; i < 4; ++i) {
            QImage image(64, 48, QImage::Format_RGB32);
            // Hues 0, 80, 160 and 240 give each picture its own colour, so the four files and
            // their thumbnails differ.
            image.fill(QColor::fromHsv(i * 80, 200, 200));
            image.save(QString::fromStdString(folder + "/" + names[i]), "JPEG");
        }
        // The album is loaded, its gallery list built and the sheet laid out in that order, before
        // any editor is opened.
        LoadAlbum(folder);
        BuildGalleryList(true);
        RelayoutSheet();
    }
    // The editor is destroyed before the album is saved, so it no longer touches the album. The
    // shell launcher hook is cleared so a later test gets the default one back.
    void TearDown() override {
        form.reset();
        if (!Album.Folder.empty()) (void)SaveAlbum(Album.Folder);
        SetShellLauncher(nullptr);
        qunsetenv("XDG_DATA_HOME");
    }

    // The editor, with its first fill done.
    FormThumbnail& Open() {
        // Each main-window callback records a short string, so tests compare the exact order of
        // calls, e.g. {"Reload", "Slideshow stop"} after an erase.
        MainWindowLink link;
        link.Reload = [this] { calls.push_back("Reload"); };
        link.Slideshow = [this](ShowMode mode) {
            // Only stop and pause get names. Any other mode is recorded by its number, such as
            // "Slideshow 2".
            calls.push_back(mode == ShowStop    ? "Slideshow stop"
                            : mode == ShowPause ? "Slideshow pause"
                                                : "Slideshow " + std::to_string(mode));
        };
        link.Remake = [this] { calls.push_back("Remake"); };
        link.Quit = [this] { calls.push_back("Quit"); };
        form = std::make_unique<FormThumbnail>(link);
        // Replaces the yes/no dialog. Every question id is recorded in `asked` and answered with
        // `answer`, so no window blocks the test.
        form->AskYesNo = [this](int id) {
            asked.push_back(id);
            return answer;
        };
        form->show();
        // The list is filled on a timer tick after `show`, not in the constructor, so this waits
        // until the item count matches the album's galleries. It is an EXPECT, so a timeout still
        // returns the form.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->ListViewThumbnail.ListItemCount() == Album.GalleryCount; }));
        return *form;
    }
    ListViewControl* Control() { return static_cast<ListViewControl*>(WidgetOf(form->ListViewThumbnail.hListView)); }
    // `items` and `focused` count from 1 like galleries, while list rows count from 0, hence `k -
    // 1`. For example, Select({2, 3}, 2) selects rows 1 and 2 and focuses row 1. Setting
    // ListHasFocus and calling RefreshCommands makes menus and buttons reflect the selection as if
    // a person had clicked.
    void Select(std::initializer_list<int> items, int focused) {
        ClassListView& list = form->ListViewThumbnail;
        Control()->SetState(focused - 1, LVIS_FOCUSED, true);
        for (int k = 1; k <= list.ListItemCount(); ++k)
            list.SetListItemState(k - 1, LVIS_SELECTED, std::find(items.begin(), items.end(), k) != items.end());
        form->List().ListHasFocus = true;
        form->RefreshCommands();
    }
    // Takes a 0-based row and returns the centre of its visual rectangle, mapped from the viewport
    // into the control's own coordinates, which is what Hover and Drop receive.
    QPoint ItemPoint(int k) {
        QAbstractItemView* view = Control()->View();
        return view->viewport()->mapTo(Control(), view->visualRect(Control()->Model()->index(k, 0)).center());
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const GalleryInfo& g : Album.Galleries) titles.push_back(g.Title);
        return titles;
    }
    std::vector<std::string> ItemTexts() {
        std::vector<std::string> texts;
        for (int k = 0; k < form->ListViewThumbnail.ListItemCount(); ++k) texts.push_back(form->ListViewThumbnail.ListItems(k));
        return texts;
    }
    bool Pressed(int32_t key) { return form->ToolBarSpeed.ButtonChecked(key); }

    QTemporaryDir dir, data;
    std::string folder;
    // A virtual clock the erase test advances by hand, so timing-based behaviour like the progress
    // window is deterministic.
    ScopedVirtualClock clock;
    std::unique_ptr<FormThumbnail> form;
    std::vector<std::string> calls;
    std::vector<int> asked;
    bool answer = true;
};

// The form is built without `show`, so the first checks see the empty state: no items, the album
// title with the program name, three tabs and the ready text.
TEST_F(FormThumbnailTest, TheWindowShowsUpEmptyAndFillsItselfOnTheFirstTick) {
    Album.Title = "夏の旅行";
    MainWindowLink link;
    form = std::make_unique<FormThumbnail>(link);
    EXPECT_EQ(form->ListViewThumbnail.ListItemCount(), 0);
    EXPECT_EQ(form->windowTitle().toStdString(), "夏の旅行 - Glimmerbox");
    EXPECT_EQ(form->TabStripProperty.TabCount(), 3);
    EXPECT_EQ(form->StatusBar.Panels(0), "準備ができました");
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ListViewThumbnail.ListItemCount() == 4; }));
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"a", "b", "c", "d"}));
    // After the first fill the thumbnail timer settles at 500 ms and the busy count is back to
    // zero, so the ready text and hidden progress bar return.
    EXPECT_EQ(form->TimerThumbnail.interval(), 500);
    EXPECT_EQ(form->Status().BusyCount, 0);
    EXPECT_EQ(form->StatusBar.Panels(0), "準備ができました");
    EXPECT_FALSE(form->ProgressBar.Visible());
    EXPECT_FALSE(form->EditMode());
    EXPECT_TRUE(form->PageFrame(FormThumbnail::PageAlbum)->isVisible());
    EXPECT_FALSE(form->PageFrame(FormThumbnail::PageSlideshow)->isVisible());

    // Setting the current tab does not run the handler by itself. The click handler is called
    // explicitly, as a person's click would.
    form->TabStripProperty.SetCurrent(FormThumbnail::PageSlideshow);
    form->TabStripProperty_Click();
    EXPECT_FALSE(form->PageFrame(FormThumbnail::PageAlbum)->isVisible());
    EXPECT_TRUE(form->PageFrame(FormThumbnail::PageSlideshow)->isVisible());
    EXPECT_EQ(form->LastPage, FormThumbnail::PageSlideshow);
}

TEST_F(FormThumbnailTest, WithVisualStylesThePageShownHasTheThemeHelperAndThePanelDrawsTheMusicGroup) {
    MainWindowLink link;
    form = std::make_unique<FormThumbnail>(link);
    form->show();
    // Everything below depends on the themed path, so the test stops here if it is off.
    ASSERT_TRUE(form->Themed); // this desktop always draws its controls in its style
    QWidget* strip = WidgetOf(form->TabStripProperty.hTabStrip);
    auto shownPage = [&](int page) {
        QWidget* frame = form->PageFrame(page);
        EXPECT_EQ(frame->parentWidget(), strip) << page; // moved into the tab strip
        EXPECT_EQ(GetProp(HandleOf(frame), "POINTER"), reinterpret_cast<std::intptr_t>(&form->ThemeProperty)) << page;
        EXPECT_EQ(form->ThemeProperty.OwnerWindow(), HandleOf(frame)) << page;
        EXPECT_EQ(frame->geometry().topLeft(), QPoint(form->TabStripProperty.ScaleLeft(), form->TabStripProperty.ScaleTop()));
    };
    shownPage(FormThumbnail::PageAlbum);
    form->TabStripProperty.SetCurrent(FormThumbnail::PageSlideshow);
    form->TabStripProperty_Click();
    shownPage(FormThumbnail::PageSlideshow);
    QWidget* album = form->PageFrame(FormThumbnail::PageAlbum);
    EXPECT_EQ(album->parentWidget(), form.get()); // the page left behind is put back
    EXPECT_EQ(GetProp(HandleOf(album), "POINTER"), 0);

    // The music group: its own frame hidden, the panel helper with the same caption in
    // its place, behind the group's controls.
    SlideshowPropertyPage* page = &form->SlideshowPage();
    QWidget* panel = WidgetOf(page->PanelSound.hPanel);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(page->FrameSound->isVisible());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(page->PanelSound.Caption(), "音楽と効果音");
    EXPECT_EQ(panel->geometry(), page->FrameSound->geometry());
    // The centre of the check box hits the check box itself, which proves the panel helper sits
    // behind the group's controls rather than over them.
    EXPECT_EQ(page->childAt(page->CheckSound->geometry().center()), page->CheckSound);
}

// Expected trace of the count: true raises it to 1, then 2. false lowers it to 1. nullopt keeps 1
// but still shows message 2009. false brings it to 0, and a second false stays at 0. While the
// count is above zero, rebuild and refresh are disabled and an override cursor is set.
TEST_F(FormThumbnailTest, BusyPeriodsNestAndTheCountNeverGoesBelowZero) {
    FormThumbnail& f = Open();
    QAction* rebuild = f.Menus().MenuAction(ThumbnailMenus::ActionNewThumbnails);
    struct Step {
        std::optional<bool> busy;
        int16_t message;
        int16_t count;
        const char* text;
    } steps[] = {
        {true, 0, 1, "しばらくお待ちください..."}, {true, 2005, 2, "サムネイルを編集しています..."},
        {false, 0, 1, "しばらくお待ちください..."}, {std::nullopt, 2009, 1, "操作が完了しました"},
        {false, 0, 0, "準備ができました"},          {false, 0, 0, "準備ができました"},
    };
    for (const Step& s : steps) {
        f.ShowStatus(s.busy, s.message);
        EXPECT_EQ(f.Status().BusyCount, s.count);
        EXPECT_EQ(f.StatusBar.Panels(0), s.text);
        EXPECT_EQ(rebuild->isEnabled(), s.count == 0);
        EXPECT_EQ(f.ToolBarSpeed.ButtonEnabled(FormThumbnail::SpeedRefresh), s.count == 0);
        EXPECT_EQ(QApplication::overrideCursor() != nullptr, s.count > 0);
    }
}

TEST_F(FormThumbnailTest, EditModeFollowsTheToolBarAndUnlocksPagesAndCommands) {
    FormThumbnail& f = Open();
    // A single gallery is selected first, so gallery commands have a target and only edit mode
    // decides whether they are offered.
    Select({2}, 2);
    QAction* erase = f.Menus().MenuGallery(ThumbnailMenus::GalleryErase);
    QAction* properties = f.Menus().MenuGallery(ThumbnailMenus::GalleryProperties);
    EXPECT_TRUE(Pressed(FormThumbnail::SpeedViewer));
    EXPECT_FALSE(Pressed(FormThumbnail::SpeedEditMode));
    EXPECT_FALSE(erase->isVisible());
    EXPECT_FALSE(properties->isEnabled());
    EXPECT_FALSE(f.ToolBarSpeed.ButtonEnabled(FormThumbnail::SpeedProperties));
    EXPECT_TRUE(f.AlbumPage().TextTitle->isReadOnly());

    f.ToolBarSpeed_ItemClick(FormThumbnail::SpeedEditMode);
    EXPECT_TRUE(f.EditMode());
    EXPECT_FALSE(Pressed(FormThumbnail::SpeedViewer));
    EXPECT_TRUE(Pressed(FormThumbnail::SpeedEditMode));
    EXPECT_TRUE(f.Menus().MenuAction(ThumbnailMenus::ActionEditMode)->isChecked());
    EXPECT_TRUE(erase->isVisible());
    EXPECT_TRUE(properties->isEnabled());
    EXPECT_TRUE(f.ToolBarSpeed.ButtonEnabled(FormThumbnail::SpeedProperties));
    EXPECT_FALSE(f.AlbumPage().TextTitle->isReadOnly());

    // Erasing is offered only while the list has the focus.
    f.List().ListHasFocus = false;
    // Even in edit mode, clearing ListHasFocus and refreshing hides Erase again.
    f.RefreshCommands();
    EXPECT_FALSE(erase->isVisible());

    f.MenuActions_Click(ThumbnailMenus::ActionEditMode);
    EXPECT_FALSE(f.EditMode());
    EXPECT_TRUE(Pressed(FormThumbnail::SpeedViewer));

    // The smart viewer action writes straight into AppSettings and presses the matching toolbar
    // button.
    f.MenuActions_Click(ThumbnailMenus::ActionSmartViewer);
    EXPECT_TRUE(AppSettings.SmartViewer);
    EXPECT_TRUE(Pressed(FormThumbnail::SpeedSmartViewer));
    EXPECT_TRUE(f.Menus().MenuAction(ThumbnailMenus::ActionSmartViewer)->isChecked());
}

TEST_F(FormThumbnailTest, TheGalleryMenuFollowsTheSelection) {
    FormThumbnail& f = Open();
    QAction* slideshow = f.Menus().MenuGallery(ThumbnailMenus::GallerySlideshow);
    QAction* information = f.Menus().MenuGallery(ThumbnailMenus::GalleryInformation);
    QAction* mail = f.Menus().MenuGallery(ThumbnailMenus::GalleryMail);
    // With one gallery selected, the slideshow entry is enabled and carries that gallery's picture
    // as its icon. With two selected, it loses both, and information is disabled.
    Select({3}, 3);
    EXPECT_TRUE(slideshow->isEnabled());
    EXPECT_FALSE(slideshow->icon().isNull()); // the gallery's own picture
    EXPECT_EQ(slideshow->text().toStdString(), "スライドショー");
    EXPECT_TRUE(information->isEnabled() && information->isVisible());
    EXPECT_TRUE(mail->isVisible());
    Select({1, 2}, 1);
    EXPECT_FALSE(slideshow->isEnabled());
    EXPECT_TRUE(slideshow->icon().isNull());
    EXPECT_FALSE(information->isEnabled());
    // With the focus on item 4, outside the selection {1, 2}, information and mail are hidden, not
    // just disabled.
    Select({1, 2}, 4);
    EXPECT_FALSE(information->isVisible());
    EXPECT_FALSE(mail->isVisible());

    Select({3}, 3);
    // Starting a gallery's slideshow makes it the current gallery, 1-based here, and asks the main
    // window to pause rather than play.
    f.MenuGalleries_Click(ThumbnailMenus::GallerySlideshow);
    EXPECT_EQ(Album.CurrentGallery, 3);
    EXPECT_EQ(calls, std::vector<std::string>{"Slideshow pause"});
}

TEST_F(FormThumbnailTest, ErasingMovesTheSelectedFilesToTheTrashAndRefreshesTheAlbum) {
    FormThumbnail& f = Open();
    Select({2, 3}, 2);
    // In browse mode the erase command does nothing: no question is asked and all four galleries
    // remain.
    f.MenuGalleries_Click(ThumbnailMenus::GalleryErase); // browse mode: not offered
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Album.GalleryCount, 4);

    f.SetEditMode(true);
    answer = false;
    f.MenuGalleries_Click(ThumbnailMenus::GalleryErase);
    // Question 10012 is the erase confirmation. Answering no leaves the files and the count
    // untouched.
    EXPECT_EQ(asked, std::vector<int>{10012});
    EXPECT_EQ(Album.GalleryCount, 4);

    answer = true;
    f.MenuGalleries_Click(ThumbnailMenus::GalleryErase);
    EXPECT_EQ(Album.GalleryCount, 2);
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"a", "d"}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "/b.jpg")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "/c.jpg")));
    // A completed erase makes the main window reload and stop its show, in that order, and the
    // album page's count label follows.
    EXPECT_EQ(calls, (std::vector<std::string>{"Reload", "Slideshow stop"}));
    EXPECT_EQ(f.AlbumPage().LabelGallery->text().toStdString(), "全 2 点");
}

TEST_F(FormThumbnailTest, ErasingManyGalleriesShowsProgressAndCancelStopsAfterTheFileInHand) {
    // Adds e.jpg to l.jpg: for i = 5, 'a' + 4 is 'e', and for i = 12 it is 'l'. That makes twelve
    // pictures, and the gallery list is rebuilt before the editor opens so it sees all twelve.
    for (int i = 5; i <= 12; ++i) {
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 20, 200, 200));
        image.save(QString::fromStdString(folder + "/" + std::string(1, char('a' + i - 1)) + ".jpg"), "JPEG");
    }
    BuildGalleryList(true);
    RelayoutSheet();
    FormThumbnail& f = Open();
    f.SetEditMode(true);
    // The original Trash hook is kept and called first, so the file really leaves the folder
    // before the wrapper records it.
    const auto trash = f.List().Hooks.Trash;
    std::vector<std::string> trashed;
    std::vector<bool> progressShown; // at each file
    uint32_t fileMs = 0;
    int cancelAt = 0;
    f.List().Hooks.Trash = [&](const std::string& path) {
        trash(path);
        // Strips the folder and its slash, leaving only the file name.
        trashed.push_back(path.substr(folder.size() + 1));
        // Advancing the virtual clock stands in for a slow file, so the erase sees the elapsed
        // time without any real waiting.
        clock.Advance(fileMs);
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        progressShown.push_back(window != nullptr);
        // Cancel is pressed from inside the hook, while the cancelAt-th file is in hand and the
        // progress window is up.
        if (window && int(trashed.size()) == cancelAt) {
            for (QPushButton* button : window->findChildren<QPushButton*>()) {
                if (button->text() != "キャンセル") continue;
                QTest::mousePress(button, Qt::LeftButton);
                QTest::mouseRelease(button, Qt::LeftButton);
            }
        }
    };

    // Two quick files: no progress window.
    Select({1, 2}, 1);
    // At 10 ms each, two files never bring up the progress window, and the album drops from 12 to
    // 10 galleries.
    fileMs = 10;
    f.MenuGalleries_Click(ThumbnailMenus::GalleryErase);
    EXPECT_EQ(trashed, (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(progressShown, (std::vector<bool>{false, false}));
    ASSERT_EQ(Album.GalleryCount, 10);

    // Ten files of a fifth of a second each: the window comes after the third, and
    // Cancel pressed during the fifth stops the erase once that file is gone.
    trashed.clear();
    progressShown.clear();
    Select({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1);
    // Rows 1 to 10 are now c.jpg to l.jpg. At 200 ms each the window is seen from the fourth file
    // on, and Cancel at the fifth leaves c to g erased, h to l kept, and 12 - 2 - 5 = 5 galleries.
    fileMs = 200;
    cancelAt = 5;
    f.MenuGalleries_Click(ThumbnailMenus::GalleryErase);
    EXPECT_EQ(trashed, (std::vector<std::string>{"c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg"}));
    EXPECT_EQ(progressShown, (std::vector<bool>{false, false, false, true, true}));
    // After cancelling, the progress window is closed and no modal widget is left.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (const char* kept : {"h.jpg", "i.jpg", "j.jpg", "k.jpg", "l.jpg"})
        EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "/" + kept))) << kept;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "/g.jpg")));
    EXPECT_EQ(Album.GalleryCount, 5);
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"h", "i", "j", "k", "l"}));
}

TEST_F(FormThumbnailTest, NewThumbnailsAskFirstAndThenResetTheTitles) {
    FormThumbnail& f = Open();
    Album.Gallery(1).Title = "浜辺";
    answer = false;
    f.ToolBarSpeed_ItemClick(FormThumbnail::SpeedNewThumbnails);
    // Question 10009 guards rebuilding the thumbnails. Answering no keeps the edited title and
    // sends nothing to the main window.
    EXPECT_EQ(asked, std::vector<int>{10009});
    EXPECT_EQ(Album.Gallery(1).Title, "浜辺");
    EXPECT_TRUE(calls.empty());

    answer = true;
    f.ToolBarSpeed_ItemClick(FormThumbnail::SpeedNewThumbnails);
    // Rebuilding resets every title to its file's name without extension, and the list texts
    // follow.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(ItemTexts(), Titles());
    EXPECT_EQ(calls, (std::vector<std::string>{"Reload", "Slideshow stop"}));

    // A refresh with nothing changed on disk leaves the main window alone.
    calls.clear();
    // Refresh compares the album with the disk and leaves the main window alone when nothing
    // changed.
    f.ToolBarSpeed_ItemClick(FormThumbnail::SpeedRefresh);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ItemTexts(), Titles());
}

TEST_F(FormThumbnailTest, RenamingOutsideEditModeShowsTheMessageInTheProgramsBox) {
    FormThumbnail& f = Open();
    Select({2}, 2);
    DialogEcho echo;
    // The edit event carries the old and new text. Outside edit mode it is refused with an
    // information box and the title is unchanged.
    f.ListViewThumbnail.Events.Edit("b", "new");
    EXPECT_EQ(echo.Take(), Message("アルバムに関する情報を変更するには編集モードにします", MB_ICONINFORMATION));
    EXPECT_EQ(Album.Gallery(2).Title, "b");
    f.SetEditMode(true);
    f.ListViewThumbnail.Events.Edit("b", "新しい名前");
    EXPECT_EQ(Album.Gallery(2).Title, "新しい名前");
    EXPECT_EQ(echo.Take(), "");
}

TEST_F(FormThumbnailTest, TheGalleryDialogNumbersTheSelectedGalleriesAndTheListFollows) {
    FormThumbnail& f = Open();
    f.SetEditMode(true);
    Select({1, 2, 3}, 1);
    // ModalSteps runs this step while the gallery dialog is open modally, then presses OK to
    // return control to the toolbar click.
    ModalSteps steps;
    steps.Then([&](QWidget*) {
        FormDialog& dialog = f.GalleryDialog();
        test::PressButton(dialog.OptionItems[2]);
        dialog.TextItems[3]->setText("7");
        dialog.TextItems[2]->setText("旅 **");
        dialog.CheckItems[1]->setChecked(true);
        test::PressButton(dialog.CommandOK);
    });
    f.ToolBarSpeed_ItemClick(FormThumbnail::SpeedProperties);
    // The three selected galleries are numbered from 7, with the two asterisks giving two digits:
    // 07, 08, 09. The fourth is untouched, and the files on disk are renamed to match.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"旅 07", "旅 08", "旅 09", "d"}));
    EXPECT_EQ(ItemTexts(), Titles());
    EXPECT_EQ(Album.Gallery(2).FileName, "旅 08.jpg");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "/旅 08.jpg")));
}

TEST_F(FormThumbnailTest, DragAndDropThroughTheListReordersInEditModeOnly) {
    FormThumbnail& f = Open();
    // Compared premultiplied: how a pixmap's translucent pixels come back unpremultiplied
    // depends on the rounding of the CPU's vector path.
    const QImage moveCursor = QImage(":/cursors/cursor11.png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage noCursor = QImage(":/cursors/cursor12.png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (bool edit : {false, true}) {
        f.SetEditMode(edit);
        Select({1}, 1);
        ItemViewEvents& events = f.ListViewThumbnail.Events;
        // Dragging row 0 shows the move cursor in edit mode and the no-drop cursor in browse mode.
        // After the drop, the cursor returns to the arrow.
        events.Drag(0);
        EXPECT_EQ(f.cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  edit ? moveCursor : noCursor);
        // Dropping a on the fourth row moves it to third place: b, c, a, d. Browse mode leaves the
        // order alone, so the second pass still starts with a at row 0.
        const QPoint at = ItemPoint(3);
        events.Hover(1, at.x(), at.y());
        events.Drop(at.x(), at.y());
        EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(ItemTexts(), edit ? (std::vector<std::string>{"b", "c", "a", "d"})
                                    : (std::vector<std::string>{"a", "b", "c", "d"}));
        EXPECT_EQ(ItemTexts(), Titles());
    }
    // The thumbnails moved with their galleries in the sheet.
    EXPECT_EQ(Album.Gallery(3).FileName, "a.jpg");
    EXPECT_EQ(Album.Gallery(3).CellLeft, 160);
}

TEST_F(FormThumbnailTest, MailAttachesTheSelectedFilesOrSaysWhyNot) {
    FormThumbnail& f = Open();
    std::vector<std::string> command;
    bool started = true;
    // The launcher hook records the program followed by its arguments and reports `started`, so no
    // mail program is run.
    SetShellLauncher([&](const ShellAction& action) {
        command = action.arguments;
        command.insert(command.begin(), action.program);
        return started;
    });
    Select({1, 3}, 1);
    DialogEcho echo;
    f.MenuGalleries_Click(ThumbnailMenus::GalleryMail);
    // Each selected file becomes one --attach pair, in selection order.
    EXPECT_EQ(command, (std::vector<std::string>{"xdg-email", "--attach", folder + "/a.jpg", "--attach", folder + "/c.jpg"}));
    EXPECT_EQ(echo.Take(), "");
    started = false;
    f.MenuGalleries_Click(ThumbnailMenus::GalleryMail);
    // When the launch fails, a stop-icon box explains why. The expected text holds a literal
    // backslash and n, not a newline.
    EXPECT_EQ(echo.Take(), Message("メールに添付することができません\\nMAPI規格に対応したプログラムがない可能性があります", MB_ICONSTOP));
}

TEST_F(FormThumbnailTest, TheCloseBoxHidesAndKeepsTheStateWhileTheProgramsCloseStoresThePlacement) {
    FormThumbnail& f = Open();
    f.SetEditMode(true);
    Select({2}, 2);
    const std::string wallpaper = f.WallpaperFile;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(wallpaper)));

    QCloseEvent box;
    // Marking the close event spontaneous makes it arrive as the title bar's close box would send
    // it. That close is refused, the window is hidden, and the wallpaper file is deleted.
    QSpontaneKeyEvent::setSpontaneous(&box);
    QApplication::instance()->notify(&f, &box); // delivered as the window system delivers it
    EXPECT_FALSE(box.isAccepted());
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(wallpaper)));
    // Showing the hidden window again finds the edit mode and selection as they were.
    f.show();
    EXPECT_TRUE(f.EditMode());
    EXPECT_TRUE(f.ListViewThumbnail.ListItemState(1, LVIS_SELECTED));

    f.showNormal();
    // The test screen is 800 pixels wide, less than the window's least width.
    const int width = f.minimumWidth();
    f.resize(width, 640);
    // A close from the program itself is accepted and stores the placement, at 15 units per pixel:
    // a height of 640 is stored as 9600.
    EXPECT_TRUE(f.close());
    const PlacementRecord& placement = AppSettings.ThumbnailPlacement;
    EXPECT_EQ(placement.State, PlacementNormal);
    EXPECT_EQ(placement.Width, width * 15);
    EXPECT_EQ(placement.Height, 640 * 15);

    // The next window returns to that placement when the setting asks for it.
    form.reset();
    // With Suspending set, the next editor returns to the stored size, but edit mode does not
    // carry over.
    AppSettings.Suspending = true;
    FormThumbnail& next = Open();
    EXPECT_EQ(next.width(), width);
    EXPECT_EQ(next.height(), 640);
    EXPECT_FALSE(next.EditMode());
}

TEST_F(FormThumbnailTest, TheMainWindowShowsItsEditorAndUnloadsItForAnotherAlbum) {
    FormMain main;
    // Installs the editor seams on the main window. Show either creates the editor or reuses the
    // one already made, and Unload removes it.
    InstallAlbumEditor(main);
    // Counts only visible FormThumbnail top-level windows, so a hidden editor is not listed.
    auto editors = [] {
        std::vector<FormThumbnail*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = dynamic_cast<FormThumbnail*>(w); e && e->isVisible()) found.push_back(e);
        return found;
    };
    main.Seams.ShowAlbumEditor(main);
    ASSERT_EQ(editors().size(), 1u);
    FormThumbnail* first = editors()[0];
    first->SetEditMode(true);
    first->hide();
    // Showing again reuses the same hidden window with its edit mode intact, rather than making a
    // second one.
    main.Seams.ShowAlbumEditor(main);
    ASSERT_EQ(editors().size(), 1u);
    EXPECT_EQ(editors()[0], first);
    EXPECT_TRUE(first->EditMode());

    main.Seams.UnloadAlbumEditor(main);
    EXPECT_TRUE(editors().empty());
    main.Seams.ShowAlbumEditor(main);
    ASSERT_EQ(editors().size(), 1u);
    // After Unload, the next Show starts an editor back in browse mode, which tells it apart from
    // the one that was in edit mode.
    EXPECT_FALSE(editors()[0]->EditMode());
    main.Seams.UnloadAlbumEditor(main);
}

} // namespace
} // namespace gb
