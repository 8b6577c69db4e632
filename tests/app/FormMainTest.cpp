// The main window in process: opening locations and their messages, the history,
// dropped files, the jog controls after an album opened, the toggles restored from
// the settings, translucency and the window's place on the screen.
#include "album/AlbumFileFormat.h"
#include "album/GeneralAlbum.h"
#include "album/GeneralSheet.h"
#include "app/FileDropTarget.h"
#include "app/FormMain.h"
#include "app/MainWindowRules.h"
#include "platform/Clock.h"
#include "platform/FileReplace.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "plugins/GeneralPlugin.h"
#include "settings/AppSettings.h"
#include "slideshow/FormTheater.h"
#include "tests/slideshow/DialogEcho.h"
#include "toolkit/ToolBarControl.h"
#include "platform/ProgramState.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace gb {
namespace {

// Glimmerbox.INI with these lines (CR LF added); nothing for "".
void WriteSettings(const std::string& lines) {
    // Removing the file first means an empty `lines` leaves no settings file at all, so no test
    // sees what an earlier one wrote.
    QFile::remove(QString::fromStdString(SettingsFile()));
    if (lines.empty()) return;
    QFile ini(QString::fromStdString(SettingsFile()));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Each LF becomes CR LF, so "[Main]\nClip=1\n" is written as "[Main]\r\nClip=1\r\n"; the
    // history test later looks for the same CR LF line ends in what StoreState writes.
    ini.write(QByteArray::fromStdString(lines).replace("\n", "\r\n"));
}

// One message box as the dialog echo records it: kind, caption, text and style joined by tabs and
// ended by a newline. Two messages shown in turn are expected as two of these strings
// concatenated, in the order they were shown.
std::string Message(const char* text, int style) {
    return "MsgBox\tGlimmerbox\t" + std::string(text) + "\t" + std::to_string(style) + "\n";
}

class FormMainTest : public ::testing::Test {
protected:
    ScopedProgramState state_;
    void SetUp() override {
        // An AlphaBlend of 100 switches translucency off, so every test starts with an opaque
        // window unless it restores other settings.
        AppSettings.AlphaBlend = 100;
        // Starts each test with no settings file.
        WriteSettings("");
    }
    void TearDown() override {
        // Any album left open is saved here while the temporary folder still exists, before the
        // members are destroyed.
        if (!Album.Folder.empty()) (void)SaveAlbum(Album.Folder);
    }
    // A folder with `pictures` small JPEG files.
    std::string Folder(const std::string& name, int pictures = 2) {
        const QString path = QDir(dir.path()).filePath(QString::fromStdString(name));
        QDir().mkpath(path);
        for (int i = 0; i < pictures; ++i) {
            QImage image(32, 24, QImage::Format_RGB32);
            // Picture i gets the colour (40·i, 100, 160): 1.jpg is (0, 100, 160) and 2.jpg is (40,
            // 100, 160). Both are blue-green, which the quick viewer test relies on.
            image.fill(QColor(40 * i, 100, 160));
            image.save(QDir(path).filePath(QString("%1.jpg").arg(i + 1)), "JPEG");
        }
        return path.toStdString();
    }
    std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        // Recent entries are numbered from 1; index 0 is the placeholder that HistoryMenu shows
        // only while the history is empty.
        for (int i = 1; i <= main.Menus().Recents().Count(); ++i)
            captions.push_back(main.Menus().Recents().MenuRecents(i)->text().toStdString());
        return captions;
    }

    QTemporaryDir dir;
    // TickingClock scopes replace this clock and put it back when they end.
    ScopedVirtualClock clock;
    test::DialogEcho echo;
    // Declared last, so the window is built after the clock and the echo and destroyed before
    // them; every message box it shows meanwhile is caught by the echo.
    FormMain main;
};

TEST_F(FormMainTest, LocationsOpenTheirFolderOrSaySoAndTheFolderGoesIntoTheHistory) {
    const std::string folder = Folder("海 の 旅");
    struct Case {
        std::string given;
        std::string opened; // "" when nothing opens
        std::string messages;
    } cases[] = {
        {"", "", ""},
        {"/", "", Message("ルートディレクトリは選択できません", MB_ICONINFORMATION)},
        {"no-slash", "", Message("ルートディレクトリは選択できません", MB_ICONINFORMATION)},
        {folder + "/missing", "", Message("選択した場所は存在しません", MB_ICONEXCLAMATION)},
        {folder, folder, ""},
        {folder + "/", folder, ""},
        {"\"" + folder + "\"", folder, ""},
        {folder + "/Browse.GBX", folder, ""},
        {folder + "/BROWSE.gbx", folder, ""},
        {folder + "/1.jpg", folder, Message("ドラッグ ドロップしたファイルを含むフォルダを選択しますか", MB_YESNO | MB_ICONQUESTION)},
    };
    for (const Case& c : cases) {
        // The previous case's album is saved before the next one opens. That save is what writes
        // Browse.GBX into the folder, so the Browse.GBX cases must come after a case that opened
        // the plain folder.
        if (!Album.Folder.empty()) (void)SaveAlbum(Album.Folder);
        Album = AlbumInfo();
        // Guards that the album file really exists. Without it, the Browse.GBX case would take the
        // "does not exist" path and stop testing how an album file name leads to its folder.
        if (c.given.find("Browse.GBX") != std::string::npos) {
            ASSERT_TRUE(QFile::exists(QString::fromStdString(folder + "/Browse.GBX")));
        }
        main.OpenLocation(c.given);
        EXPECT_EQ(Album.Folder, c.opened) << c.given;
        // Take hands over the recorded messages and clears them, so each case sees only its own.
        EXPECT_EQ(echo.Take(), c.messages) << c.given;
        if (!c.opened.empty()) {
            EXPECT_EQ(Album.GalleryCount, 2) << c.given;
        }
    }
    // Six cases opened the same folder in different spellings, yet the history holds it once. The
    // caption is "&1" plus the folder's last name.
    EXPECT_EQ(Captions(), std::vector<std::string>{"&1 海 の 旅"});
}

// Watches the progress window of an opening: its text, and the position of its bar
// each time the bar is painted.
class ProgressWatch : public QObject {
public:
    // Filtering on the application sees the events of every object, including the progress window
    // that OpenLocation creates and destroys.
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    std::vector<std::string> texts;
    std::vector<int> bar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The label texts are taken when a dialog is shown; empty labels are skipped.
        if (event->type() == QEvent::Show)
            if (auto* window = qobject_cast<QDialog*>(watched))
                for (QLabel* label : window->findChildren<QLabel*>())
                    if (!label->text().isEmpty()) texts.push_back(label->text().toStdString());
        // Only bars inside a modal window count, and each paint records the value shown at that
        // moment.
        if (event->type() == QEvent::Paint)
            if (auto* progress = qobject_cast<QProgressBar*>(watched))
                if (progress->window()->isModal()) bar.push_back(progress->value());
        // Returning false lets every event reach its target unchanged.
        return false;
    }
};

// A clock that finds time gone by each time it is looked at.
class TickingClock : public Clock {
public:
    // Installs itself as the program's clock and keeps the one it replaced, so nested scopes
    // restore in reverse order.
    explicit TickingClock(uint32_t tick) : tick_(tick), previous_(&CurrentClock()) { SetClock(this); }
    ~TickingClock() override { SetClock(previous_); }
    // Each read moves time forward: with a tick of 5 the reads return 5, 10, 15 and so on. The
    // more often the code looks at the clock, the longer an opening appears to take.
    uint32_t Milliseconds() override { return now_ += tick_; }
    void Sleep(uint32_t milliseconds) override { now_ += milliseconds; }

private:
    // now_ starts at 0 for each instance, independent of the clock it replaced.
    uint32_t tick_, now_ = 0;
    Clock* previous_;
};

TEST_F(FormMainTest, OpeningALargeAlbumShowsHowFarItIsAndAShortOpeningShowsNothing) {
    const std::string small = Folder("小さい", 3);
    const std::string large = Folder("大きい", 60);
    {
        // With 5 ms a read, the three-picture opening stays too short to bring up any progress
        // window.
        TickingClock quick(5);
        ProgressWatch watch;
        main.OpenLocation(small);
        EXPECT_EQ(Album.GalleryCount, 3);
        EXPECT_TRUE(watch.texts.empty());
        EXPECT_TRUE(watch.bar.empty());
    }
    {
        // At 30 ms a read, sixty pictures take long enough that the progress window appears.
        TickingClock slow(30); // every file and every gallery takes a while
        ProgressWatch watch;
        main.OpenLocation(large);
        EXPECT_EQ(Album.Folder, large);
        EXPECT_EQ(Album.GalleryCount, 60);
        EXPECT_EQ(watch.texts, std::vector<std::string>{"アルバムを開いています..."});
        ASSERT_GE(watch.bar.size(), 10u);
        // The bar never moves backwards, starts below half and ends at 100.
        EXPECT_TRUE(std::is_sorted(watch.bar.begin(), watch.bar.end()));
        EXPECT_LT(watch.bar.front(), 50);
        EXPECT_EQ(watch.bar.back(), 100);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // gone once the album is open
    }
    EXPECT_EQ(echo.Take(), "");
}

TEST_F(FormMainTest, ADamagedAlbumFileIsKeptAsideAndTheUserIsToldWhereOnce) {
    const std::string folder = Folder("壊れた");
    QFile junk(QString::fromStdString(folder + "/Browse.GBX"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an album");
    junk.close();
    main.OpenLocation(folder);
    EXPECT_EQ(Album.GalleryCount, 2);
    EXPECT_EQ(echo.Take(), Message(("アルバム ファイルを読み込めませんでした。新しいアルバム ファイルを作ります。\\n"
                                     "元のファイルは次の名前で残してあります:\\n" + folder + "/Browse.GBX.damaged").c_str(),
                                    MB_ICONEXCLAMATION));
    // The damaged file was replaced by a new album file on the first opening, so opening again is
    // quiet.
    main.OpenLocation(folder);
    EXPECT_EQ(echo.Take(), "");
}

// An album that cannot be written is never let go of silently: the user learns which
// one and why, and Retry (the default) saves it once the disk has room; an album file
// someone else wrote meanwhile stays, and the user learns where ours went.
TEST_F(FormMainTest, AnAlbumThatCannotBeWrittenIsToldAndSavedOnRetry) {
    const std::string first = Folder("一つ目"), second = Folder("二つ目");
    main.OpenLocation(first);
    Album.Title = "書いた題";
    {
        // While this scope lasts, writes under the first folder fail as a full disk. Opening the
        // second album has to save the first one inside that window.
        ScopedWriteFault full(WriteFault::DiskFull, first + "/", 0, 1);
        main.OpenLocation(second);
    }
    const std::string told = echo.Take();
    EXPECT_NE(told.find("アルバム「書いた題」を保存できませんでした。"), std::string::npos) << told;
    EXPECT_NE(told.find("ディスクに空きがありません。"), std::string::npos) << told;
    // The style number shows the box offered Retry and Cancel.
    EXPECT_NE(told.find("\t" + std::to_string(MB_RETRYCANCEL | MB_ICONEXCLAMATION) + "\n"), std::string::npos) << told;
    // The title reached the file, so the save that was retried during the opening succeeded.
    EXPECT_EQ(ReadAlbumInfo(first).Title, "書いた題");
    EXPECT_EQ(Album.Folder, second);

    // Someone else saved the second album while it was open here.
    Album.Title = "ここでの題";
    AlbumInfo theirs = ReadAlbumInfo(second);
    theirs.Title = "ほかの題";
    // Writes the album file behind the program's back, as another copy of the program would.
    QFile other(QString::fromStdString(second + "/Browse.GBX"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(QByteArray::fromStdString(EncodeAlbumFile(theirs, "", AlbumExtra())));
    other.close();
    // Opening the first album saves the second. The save finds the file changed since it was read,
    // leaves it alone and writes this copy as Browse.GBX.conflict.
    main.OpenLocation(first);
    EXPECT_EQ(echo.Take(), Message(("アルバム「ここでの題」のアルバム ファイルは、開いている間にほかで変更されました。\\n"
                                     "そのファイルはそのままにして、ここでの変更は次のファイルに保存しました:\\n" +
                                     second + "/Browse.GBX.conflict\\n\\nこちらを使うには、名前を Browse.GBX に変えてください。")
                                        .c_str(),
                                    MB_ICONINFORMATION));
    EXPECT_EQ(ReadAlbumInfo(second).Title, "ほかの題");

    // The settings at exit: told, and written on Retry.
    {
        // The same disk-full fault, this time on the settings file only.
        ScopedWriteFault full(WriteFault::DiskFull, SettingsFile(), 0, 1);
        main.StoreState();
    }
    EXPECT_NE(echo.Take().find("設定を保存できませんでした。"), std::string::npos);
    // The file exists afterwards, so the retry wrote it.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(SettingsFile())));
}

TEST_F(FormMainTest, AFileInTheRootIsRefusedLikeTheRoot) {
    // The folder of "/<file>" would be the root itself.
    std::string inRoot;
    // Takes the first plain file in the root, whichever that is; the test is skipped if there is
    // none.
    for (const QString& entry : QDir("/").entryList(QDir::Files))
        if (inRoot.empty()) inRoot = "/" + entry.toStdString();
    if (inRoot.empty()) GTEST_SKIP() << "no plain file in the root folder";
    main.OpenLocation(inRoot);
    EXPECT_TRUE(Album.Folder.empty());
    // The question about the file's folder comes first; the refusal follows once that folder turns
    // out to be the root.
    EXPECT_EQ(echo.Take(), Message("ドラッグ ドロップしたファイルを含むフォルダを選択しますか", MB_YESNO | MB_ICONQUESTION) +
                               Message("ルートディレクトリは選択できません", MB_ICONINFORMATION));
}

TEST_F(FormMainTest, ACloseWhileAnAlbumOpensWaitsForItAndThenSavesIt) {
    const std::string folder = Folder("closing");
    // The message loop runs once inside the opening, as an end signal would find it.
    QTimer::singleShot(0, &main, [this] { main.close(); });
    main.OpenLocation(folder);
    // Opened whole, then closed, which saved it.
    EXPECT_TRUE(ReadAlbumInfo(folder).Stored);
    EXPECT_EQ(ReadAlbumInfo(folder).GalleryCount, 2);
}

TEST(HistoryMenu, KeepsTheOrderOfKnownFoldersAndAtMostNineEntries) {
    QMenu menu;
    QAction* separator = menu.addSeparator();
    HistoryMenu history(&menu, separator);
    // While the history is empty, the placeholder entry is visible and nothing can be trashed.
    EXPECT_TRUE(history.MenuRecents(0)->isVisible());
    EXPECT_FALSE(history.CanTrashRecents());

    for (const char* folder : {"/a/one", "/a/two", "/a/three"}) history.AddRecent(folder);
    EXPECT_EQ(history.Tags(), (std::vector<std::string>{"/a/three", "/a/two", "/a/one"}));
    // "/A/ONE" matches "/a/one" when case is ignored, so nothing is added and nothing moves;
    // "/a/one" stays at the end.
    history.AddRecent("/A/ONE"); // known, letter case ignored: nothing moves
    EXPECT_EQ(history.Tags(), (std::vector<std::string>{"/a/three", "/a/two", "/a/one"}));
    EXPECT_FALSE(history.MenuRecents(0)->isVisible());

    // Seven more folders make ten in all. Only nine are kept, newest first, so the oldest entry,
    // "/a/one", is dropped.
    for (int i = 4; i <= 10; ++i) history.AddRecent("/b/" + std::to_string(i));
    ASSERT_EQ(history.Count(), 9);
    EXPECT_EQ(history.Tags().front(), "/b/10");
    EXPECT_EQ(history.Tags().back(), "/a/two"); // "/a/one" dropped out
    // A caption is "&" plus the position plus the folder's last name: "/b/10" at position 1 reads
    // "&1 10".
    EXPECT_EQ(history.MenuRecents(1)->text(), "&1 10");
    EXPECT_EQ(history.MenuRecents(9)->text(), "&9 two");
    // The entries stand before the separator, in order.
    EXPECT_EQ(menu.actions().indexOf(history.MenuRecents(9)) + 1, menu.actions().indexOf(separator));

    std::string chosen;
    history.Chosen = [&](const std::string& folder) { chosen = folder; };
    // Position 2 holds "/b/9", the second newest. Triggering its action passes that folder to
    // Chosen.
    history.MenuRecents(2)->trigger();
    EXPECT_EQ(chosen, "/b/9");

    history.TrashRecents();
    EXPECT_FALSE(history.CanTrashRecents());
    EXPECT_TRUE(history.MenuRecents(0)->isVisible());
}

TEST_F(FormMainTest, TheHistoryIsRestoredFromAndStoredToTheSettingsInMenuOrder) {
    // The settings list the history in menu order, 1 first.
    WriteSettings("[History]\nRecent=3\n1=/x/c\n2=/x/b\n3=/x/a\n");
    main.RestoreState();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"&1 c", "&2 b", "&3 a"}));
    EXPECT_TRUE(main.CanTrashRecents());
    main.OpenLocation(Folder("d"));
    main.StoreState();
    QFile ini(QString::fromStdString(SettingsFile()));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The folder just opened is stored first and the restored ones follow in order, with Recent
    // counting all four.
    EXPECT_TRUE(ini.readAll().contains(
        QByteArray::fromStdString("[History]\r\nRecent=4\r\n1=" + Album.Folder + "\r\n2=/x/c\r\n3=/x/b\r\n4=/x/a\r\n")));
    // Storing the state takes the entries out of the menu, so nothing is left to trash.
    EXPECT_FALSE(main.CanTrashRecents()); // the entries leave the menu
}

TEST_F(FormMainTest, DroppedFilesAreAcceptedWithoutShiftOrCtrlAloneAndTheLastOneOpens) {
    struct Case {
        Qt::KeyboardModifiers keys;
        bool accepted;
    } cases[] = {{Qt::NoModifier, true},
                 {Qt::ShiftModifier, false},
                 {Qt::ControlModifier, false},
                 {Qt::ShiftModifier | Qt::ControlModifier, true},
                 {Qt::AltModifier, true}};
    // Shift alone or Ctrl alone refuses a drop. Neither key, both together, or Alt accepts it, and
    // a drop whose first argument is false is never accepted.
    for (const Case& c : cases) EXPECT_EQ(FileDropTarget::Accepts(true, c.keys), c.accepted) << c.keys;
    EXPECT_FALSE(FileDropTarget::Accepts(false, Qt::NoModifier));

    const std::string first = Folder("first"), third = Folder("third");
    auto drop = [&](const std::vector<std::string>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
        data.setUrls(urls);
        EXPECT_TRUE(main.DropTarget->Drop(&data, Qt::NoModifier));
        // Pending events are processed so any opening queued by the drop runs before the checks.
        QApplication::processEvents();
    };
    // Three files from two folders: the folder of the last one opens, and the question is asked
    // only once.
    drop({first + "/1.jpg", first + "/2.jpg", third + "/2.jpg"});
    EXPECT_EQ(Album.Folder, third);
    EXPECT_EQ(echo.Take(), Message("ドラッグ ドロップしたファイルを含むフォルダを選択しますか", MB_YESNO | MB_ICONQUESTION));
    // A dropped folder opens without the question that a dropped file brings.
    drop({first});
    EXPECT_EQ(Album.Folder, first);
    EXPECT_EQ(echo.Take(), "");
}

TEST_F(FormMainTest, ReloadFitsTheJogControlsToTheAlbum) {
    struct Case {
        int pictures;
        bool jog;
        bool navigation;
    } cases[] = {{0, false, false}, {1, true, false}, {3, true, true}};
    for (const Case& c : cases) {
        main.OpenLocation(Folder("album" + std::to_string(c.pictures), c.pictures));
        EXPECT_EQ(main.SliderJog.Enabled(), c.jog) << c.pictures;
        EXPECT_EQ(main.ToolBarJog.ButtonEnabled(JogPlay), c.jog) << c.pictures;
        EXPECT_EQ(main.ToolBarJog.ButtonEnabled(JogNext), c.navigation) << c.pictures;
        // The slider's maximum is never below 1. An empty album still gets 1, as std::max(1, 0)
        // shows.
        EXPECT_EQ(main.SliderJog.Max(), std::max(1, c.pictures));
        EXPECT_TRUE(main.Menus().MenuViews(MainMenus::ViewProperties)->isEnabled());
    }
    struct Ticks {
        int count;
        int32_t frequency;
    } ticks[] = {{0, 0}, {1, 1}, {10, 1}, {11, 10}, {100, 10}, {101, 100}, {1000, 100}, {1001, 0}};
    for (const Ticks& t : ticks) EXPECT_EQ(JogTickFrequency(t.count), t.frequency) << t.count;
}

TEST_F(FormMainTest, DraggingTheSliderShowsTheThumbnailInTheQuickViewerThenThePicture) {
    main.OpenLocation(Folder("drag", 3));
    AppSettings.QuickViewer = true;
    // Only gallery 2 gets a thumbnail, so gallery 3 can show the case of a missing one.
    GetThumbnail(2, true); // as the album editor makes them
    main.Slideshow(ShowPlay);
    ASSERT_TRUE(main.Theater().IsCinemaRunning());

    const QImage before = main.Theater().Screen().ScreenImage().copy();
    // With the left button held, a slider scroll counts as dragging: it pauses the show and opens
    // the quick viewer instead of changing the picture.
    SimulateKeyState(VK_LBUTTON, true);
    main.SliderJog.SetCurrent(2);
    main.Controller().SliderJog_Scroll();
    EXPECT_FALSE(main.PictureQuickViewer->isHidden());
    EXPECT_EQ(main.Controller().State.Mode, ShowPause);
    // The thumbnail (blue-green, as drawn by Folder) fills the middle of the box.
    const QRect box = main.PictureQuickViewer->rect();
    const QColor middle = QImage(main.PictureQuickViewer->grab().toImage()).pixelColor(box.center());
    // Gallery 2 is (40, 100, 160), so its middle is low in red and high in blue.
    EXPECT_LT(middle.red(), 100) << middle.name().toStdString();
    EXPECT_GT(middle.blue(), 120) << middle.name().toStdString();

    main.SliderJog.SetCurrent(3); // no thumbnail: the box says so, the theater stays
    main.Controller().SliderJog_Scroll();
    EXPECT_EQ(Album.CurrentGallery, 3);

    // Releasing the button ends the drag: the viewer hides, and the gallery the slider was left
    // on, 3, is shown in the theater.
    SimulateKeyState(VK_LBUTTON, false);
    main.Controller().SliderJog_Scroll();
    EXPECT_TRUE(main.PictureQuickViewer->isHidden());
    EXPECT_EQ(main.Controller().State.LastShown, 3);
    EXPECT_NE(main.Theater().Screen().ScreenImage(), before);
    main.Slideshow(ShowStop);
    EXPECT_FALSE(main.Theater().IsCinemaRunning());
}

TEST_F(FormMainTest, TheSettingsToggleTheButtonsTheTheaterAndTheTopmostState) {
    WriteSettings("[Main]\nClip=1\nTheater=1\nRepeat=1\n");
    main.RestoreState();
    EXPECT_TRUE(main.ToolBarSpeed.ButtonChecked(FormMain::SpeedClip));
    // Clip turns on both the checked state and the pressed-pin picture, and it makes the window
    // topmost.
    EXPECT_EQ(main.ToolBarSpeed.Buttons(FormMain::SpeedClip), 3); // the picture of a pressed pin
    EXPECT_TRUE(main.WindowEffects.AlwaysVisible());
    // Theater=1 restores theater mode but does not start a show.
    EXPECT_TRUE(main.Theater().TheaterMode);
    EXPECT_FALSE(main.Theater().IsCinemaRunning());
    EXPECT_FALSE(main.ToolBarSpeed.ButtonChecked(FormMain::SpeedRandom));
    EXPECT_TRUE(main.ToolBarSpeed.ButtonChecked(FormMain::SpeedRepeat));
    EXPECT_FALSE(main.SliderJog.Enabled()); // no album yet

    // A dialog opened from a menu is not hidden behind the window.
    main.SuspendTopmost(true);
    EXPECT_FALSE(main.WindowEffects.AlwaysVisible());
    main.SuspendTopmost(false);
    EXPECT_TRUE(main.WindowEffects.AlwaysVisible());
}

TEST_F(FormMainTest, TheInactiveWindowIsTranslucentByAlphaBlend) {
    struct Case {
        bool active;
        int32_t alphaBlend;
        int opacity;
    } cases[] = {{false, 50, 128}, {true, 50, 255}, {false, 1, 3}, {false, 99, 252}, {false, 100, 255}};
    for (const Case& c : cases) EXPECT_EQ(LayeredOpacity(c.active, c.alphaBlend), c.opacity) << c.alphaBlend;

    struct Switch {
        int32_t alphaBlend;
        LayeredSwitch result;
    } switches[] = {{0, LayeredSwitch::Off}, {1, LayeredSwitch::On}, {99, LayeredSwitch::On},
                    {100, LayeredSwitch::Off}, {-1, LayeredSwitch::Unchanged}, {101, LayeredSwitch::Unchanged}};
    for (const Switch& s : switches) EXPECT_EQ(LayeredSwitchOf(s.alphaBlend), s.result) << s.alphaBlend;
}

TEST(FormMainTranslucency, AlphaBlendFromTheSettingsFileIsAppliedWhenInactive) {
    struct Case {
        const char* value;
        double opacity;
    } cases[] = {{"50", 128 / 255.0}, {"100", 1.0}, {"0", 1.0}};
    for (const Case& c : cases) {
        WriteSettings(std::string("[Main]\nAlphaBlend=") + c.value + "\n");
        // Each case gets its own window so RestoreState starts from the file just written.
        FormMain main;
        main.RestoreState();
        main.Active = false;
        main.Remake();
        // The tolerance is about half of 1/255, enough for one step of rounding.
        EXPECT_NEAR(main.windowOpacity(), c.opacity, 0.002) << c.value;
        main.Active = true;
        main.Remake();
        EXPECT_NEAR(main.windowOpacity(), 1.0, 0.002) << c.value;
    }
    // Not a fixture test, so it removes its own settings file.
    WriteSettings("");
}

TEST_F(FormMainTest, DraggingTheTitleStripMovesTheWindowAndKeepsItOnTheScreen) {
    main.show();
    main.move(100, 100);
    const QPoint strip = main.PictureTitle->mapToGlobal(QPoint(20, 40));
    QTest::mousePress(main.PictureTitle, Qt::LeftButton, {}, QPoint(20, 40));
    // The move carries the held left button and a global position 300 to the left of and 200 above
    // the press point. The window follows by the same offset, from (100, 100) to (-200, -100).
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 40), QPointF(strip - QPoint(300, 200)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main.PictureTitle, &move);
    EXPECT_EQ(main.pos(), QPoint(-200, -100));
    QTest::mouseRelease(main.PictureTitle, Qt::LeftButton, {}, QPoint(20, 40));
    // Releasing the mouse brings the window back fully onto the screen.
    EXPECT_EQ(main.pos(), QPoint(0, 0));
}

TEST(MainWindowRules, AWindowDraggedOffTheScreenComesBackFullyOnIt) {
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        QRect frame;
        QPoint place;
    } cases[] = {
        {{100, 100, 320, 60}, {100, 100}},  {{-50, 10, 320, 60}, {0, 10}},   {{10, -5, 320, 60}, {10, 0}},
        {{1100, 10, 320, 60}, {960, 10}},   {{10, 1000, 320, 60}, {10, 964}}, {{-9, 2000, 320, 60}, {0, 964}},
    };
    for (const Case& c : cases) EXPECT_EQ(KeepOnScreen(c.frame, screen), c.place) << c.frame.x() << "," << c.frame.y();
}

TEST(MainWindowRules, LocationsLoseOnePairOfQuotesAndOneTrailingSlash) {
    struct Case {
        const char* given;
        const char* trimmed;
    } cases[] = {{"\"/a b/c\"", "/a b/c"}, {"/a/", "/a"}, {"\"/a/\"", "/a"}, {"/", ""}, {"\"", ""}, {"/a//", "/a/"}};
    for (const Case& c : cases) EXPECT_EQ(TrimLocation(c.given), c.trimmed) << c.given;
}

} // namespace
} // namespace gb
