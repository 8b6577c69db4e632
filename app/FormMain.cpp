/*
 * Runs the program's small frameless main window, laid out from twip rectangles. It holds a title
 * strip with exit and help buttons, the speed tool bar and status bar beneath a quick viewer, and
 * the jog slider and tool bar that drive a ClassSlideshow through JogControls and a CinemaLink,
 * whose theater window is made on first use. Form_Load restores the settings and opens the
 * command-line location; OpenLocation puts the old album away and reads the new one behind a
 * progress window. Album openings and slideshow calls count as busy, and a close that arrives then
 * is held in closePending_ and carried out by CloseWhenIdle. Closing puts any open album away,
 * closes the other windows, writes the state and destroys the controls.
 */
#include "FormMain.h"

#include "FileDropTarget.h"
#include "FormAbout.h"
#include "GeneralMain.h"
#include "MainWindowRules.h"
#include "album/GeneralAlbum.h"
#include "album/GeneralSheet.h"
#include "library/GeneralLibrary.h"
#include "platform/Desktop.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/TwipRect.h"
#include "platform/window/ScreenPlacement.h"
#include "platform/window/WindowStyle.h"
#include "plugins/GeneralPlugin.h"
#include "plugins/PluginBridge.h"
#include "resources/StringTable.h"
#include "settings/AppSettings.h"
#include "shell/CompanionLibraries.h"
#include "shell/GeneralWin32ExAPI.h"
#include "shell/dialogs/ClassPathDialog.h"
#include "shell/services/ClassHelp.h"
#include "slideshow/FormTheater.h"
#include "slideshow/KeyShift.h"
#include "toolkit/ClassProgressWindow.h"
#include "toolkit/ToolBarControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cerrno>
#include <climits>

namespace gb {
namespace {

// Geometry of the window's design, in twips.
constexpr TwipRect kWindow{0, 0, 4800, 900};
constexpr TwipRect kFrameControler{0, 0, 4110, 900};
// The jog slider's row sits over the jog tool bar's row, both to the right of the quick viewer,
// which ends at 1410.
constexpr TwipRect kShapeJogs[2] = {{1425, 0, 2685, 480}, {1425, 495, 2685, 405}};
constexpr TwipRect kQuickViewer{0, 0, 1410, 900};
// Sits at the right edge: 4125 plus 675 reaches the window's 4800, just past the frame that ends
// at 4110.
constexpr TwipRect kTitle{4125, 0, 675, 900};
// Indexed by CommandButton, so the exit button is the right-hand one of the pair in the title
// strip.
constexpr TwipRect kCommandButtons[2] = {{375, 75, 240, 240}, {75, 75, 240, 240}};
// The command tool bar's two rows above the status bar, beneath the quick viewer.
constexpr int kSpeedRowPixels = 22;
constexpr int kJogButtonWidth = 22;

enum CommandButton : int { ButtonExit = 0, ButtonHelp = 1 };

// Images of the tool bars' image lists, in the order of the program's bitmaps
// 101-107 and 111-117.
enum SpeedImage : int32_t { ImageChoose = 0, ImageProperties, ImageClipOff, ImageClipOn, ImageTheater, ImageRandom, ImageRepeat };

// Tool bar styles and states.
constexpr int32_t kButton = 0, kSeparator = 1, kCheck = 2, kCheckGroup = 6, kDropDown = 8;

// Caption-drawing flags: 1 active, 8 text, 32 gradient.
constexpr int32_t kCaptionActive = 41, kCaptionInactive = 40;

// Window coordinates are stored in 16 bits, so a value of 40000 is kept as 32767 rather than
// wrapping.
int16_t ToInt16(long long value) { return int16_t(std::clamp<long long>(value, SHRT_MIN, SHRT_MAX)); }

QImage AppPicture(const QString& name) { return QImage(QStringLiteral(":/app/") + name); }

// The folder part of a path ("" when the path lies directly in the root).
std::string FolderOf(const std::string& path) {
    // The position is used as 1-based. For "/a/b.jpg" the last slash is at 3 and the result is
    // "/a". For "/b.jpg" it is at 1, and any position of 1 or less gives an empty result.
    const long slash = FindLast(1, path, "/", BinaryCompare);
    return slash > 1 ? path.substr(0, size_t(slash - 1)) : std::string();
}

} // namespace

// Hands the slideshow the theater window, which is created when first needed.
class FormMain::CinemaLink : public CinemaScreen {
public:
    // Every call goes through FormMain::Theater, so the first one creates the theater window.
    explicit CinemaLink(FormMain& main) : main_(main) {}
    bool IsCinemaRunning() override { return main_.Theater().IsCinemaRunning(); }
    void ShowCinema() override { main_.Theater().ShowCinema(); }
    void HideCinema() override { main_.Theater().HideCinema(); }
    bool StartCinema() override { return main_.Theater().StartCinema(); }
    void PrepareCinema(int index) override { main_.Theater().PrepareCinema(index); }
    void CancelPreparedCinema() override { main_.Theater().CancelPreparedCinema(); }

private:
    // Held by reference: the link lives in FormMain's cinema_ and must not outlive it.
    FormMain& main_;
};

// Frameless and of fixed size: the title strip stands in for the caption, so dragging it and the
// exit button take the place of the desktop's frame.
FormMain::FormMain() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), menus_(this) {
    setWindowTitle(QString::fromStdString(AppTitle()));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/glimmerbox.png")));
    setFixedSize(kWindow.Pixels().size());

    FrameControler = new QWidget(this);
    FrameControler->setGeometry(kFrameControler.Pixels());
    for (int i = 0; i < 2; ++i) {
        ShapeJogs[i] = new QWidget(FrameControler);
        ShapeJogs[i]->setGeometry(kShapeJogs[i].Pixels());
        ShapeJogs[i]->hide();
    }
    PictureQuickViewer = new QWidget(FrameControler);
    PictureQuickViewer->setGeometry(kQuickViewer.Pixels());
    PictureQuickViewer->hide();
    quickViewerCanvas_.Bind(HandleOf(PictureQuickViewer));
    quickViewerCanvas_.SetBackColor(SystemColor(ColorButtonFace));
    quickViewerCanvas_.SetForeColor(SystemColor(ColorButtonText));

    PictureTitle = new TitleStrip(this);
    PictureTitle->setGeometry(kTitle.Pixels());
    // Strong focus lets Form_Load place the keyboard focus on the strip.
    PictureTitle->setFocusPolicy(Qt::StrongFocus);
    const char* tips[2] = {"終了", "ヘルプ"};
    const QString pictures[2] = {QStringLiteral("exit.png"), QStringLiteral("help.png")};
    for (int i = 0; i < 2; ++i) {
        CommandButtons[i] = new QPushButton(PictureTitle);
        CommandButtons[i]->setToolTip(QString::fromUtf8(tips[i]));
        CommandButtons[i]->setIcon(QIcon(QPixmap::fromImage(AppPicture(pictures[i]))));
        CommandButtons[i]->setIconSize(QSize(12, 12));
        CommandButtons[i]->setGeometry(kCommandButtons[i].Pixels());
    }

    WindowEffects.hWnd = HandleOf(this);
    // Remake paints the caption into the title strip's device context.
    WindowEffects.hDC = PictureTitle->hDC();
    Multimedia.Exception = MediaErrorSilent;

    // JogControls is handed the slider, tool bar, status bar and timer as members; their Create
    // calls come later, in BuildControls.
    jogControls_ = std::make_unique<JogControls>(this, SliderJog, ToolBarJog, StatusBar, TimerSlideshow,
                                                 PictureQuickViewer, quickViewerCanvas_);
    // The quick viewer is raised over the speed tool bar and status bar in the same area, so
    // closing it repaints both.
    jogControls_->QuickViewerClosed = [this] {
        ToolBarSpeed.Refresh();
        StatusBar.Refresh();
    };
    cinema_ = std::make_unique<CinemaLink>(*this);
    // Made last because it holds references to the jog controls, the cinema link and Multimedia.
    slideshow_ = std::make_unique<ClassSlideshow>(*jogControls_, *cinema_, Multimedia);

    BuildControls();

    // Routed through Show, so a close held back during the tick runs once the tick ends.
    connect(&TimerSlideshow, &QTimer::timeout, this, [this] { Show([this] { slideshow_->TimerSlideshow_Timer(); }); });
    // Single-shot and restarted by every move, so PullOnScreen runs 150 ms after the last move of
    // a drag.
    placementCheck_.setSingleShot(true);
    placementCheck_.setInterval(150);
    connect(&placementCheck_, &QTimer::timeout, this, [this] { PullOnScreen(); });

    // The desktop moves the window while the title strip is dragged; a desktop that
    // cannot leaves the mouse moves to the strip, which then moves the window.
    PictureTitle->LeftButtonDown = [this](const QPoint& global) {
        moving_ = true;
        // With the window at (100, 100) and a press at (130, 110), the offset is (30, 10); a drag
        // to (200, 50) then moves the window to (170, 40).
        dragOffset_ = global - pos();
        WindowEffects.Move();
    };
    PictureTitle->LeftButtonDrag = [this](const QPoint& global) {
        if (moving_) move(global - dragOffset_);
    };
    PictureTitle->LeftButtonUp = [this] {
        if (moving_) PullOnScreen();
    };
    ButtonHelper.SetEscape(PictureTitle);
    for (QPushButton* button : CommandButtons)
        connect(button, &QPushButton::pressed, this, [this, button] { ButtonHelper.BlurFocus(button); });
    connect(CommandButtons[ButtonExit], &QPushButton::clicked, this, [this] { close(); });
    // Opens the help contents directly, as F1 does in the version box.
    connect(CommandButtons[ButtonHelp], &QPushButton::clicked, this, [this] {
        ClassHelp help;
        help.hOwnerWnd = HandleOf(this);
        help.Path = HelpFile;
        help.Start(0);
    });

    // A dropped path takes the same route as the command line.
    DropTarget = new FileDropTarget(FrameControler, [this](const std::string& path) { OpenLocation(path); });

    menus_.Recents().Chosen = [this](const std::string& folder) { MenuRecents_Click(folder); };
    menus_.FileCommand = [this](int index) { MenuFiles_Click(index); };
    menus_.ViewCommand = [this](int index) { MenuViews_Click(index); };

    // Replaceable hooks. The album chooser returns an empty path when its dialog is cancelled, and
    // the other three do nothing here.
    Seams.ChooseAlbum = [](FormMain& main) {
        ClassPathDialog chooser;
        chooser.Caption = LoadResString(101);
        return chooser.Dialog(HandleOf(&main)) ? chooser.Path : std::string();
    };
    Seams.ShowAlbumEditor = [](FormMain&) {};
    Seams.UnloadAlbumEditor = [](FormMain&) {};
    Seams.ShowOptions = [](FormMain&) {};

    // Activation changes redraw the caption and the layered opacity.
    Behavior.Events.Activate = [this] { Remake(); };
    Behavior.Events.Deactivate = [this] { Remake(); };
}

FormMain::~FormMain() {
    // The failure handler captures this, so it is cleared before anything else is torn down.
    SetPluginFailureHandler({});
    // Does nothing when Unload has already destroyed the controls, because controlsBuilt_ is
    // cleared on the first call.
    DestroyControls();
    theater_.reset();
}

void FormMain::BuildControls() {
    const Hwnd frame = HandleOf(FrameControler);

    ImagesSpeed.UseMask = true;
    ImagesSpeed.MaskColor = 0xFF00FF;
    ImagesSpeed.Create();
    // Images 101 to 107 land at indices 0 to 6, matching the SpeedImage order.
    for (int id = 101; id <= 107; ++id) ImagesSpeed.Add(AppPicture(QStringLiteral("toolbar%1.png").arg(id)));

    const QRect left = kQuickViewer.Pixels();
    // The tool bar takes the top 44 pixels of the quick viewer's area, two rows of 22.
    ToolBarSpeed.Create(frame, QRect(left.x(), left.y(), left.width(), 2 * kSpeedRowPixels), ImagesSpeed);
    ToolBarSpeed.AddButton(0, SpeedChooseAlbum, kDropDown, 0, ImageChoose);
    ToolBarSpeed.AddButton(0, SpeedProperties, kDropDown, 0, ImageProperties);
    ToolBarSpeed.AddButton(1, SpeedClip, kCheck, 0, ImageClipOff);
    ToolBarSpeed.AddButton(1, SpeedTheater, kCheck, 0, ImageTheater);
    ToolBarSpeed.AddButton(1, SpeedRandom, kCheck, 0, ImageRandom);
    ToolBarSpeed.AddButton(1, SpeedRepeat, kCheck, 0, ImageRepeat);
    const std::pair<int32_t, int> tips[] = {{SpeedChooseAlbum, 101}, {SpeedProperties, 102}, {SpeedClip, 103},
                                            {SpeedTheater, 104},     {SpeedRandom, 105},     {SpeedRepeat, 106}};
    // The tool tips are resource strings 101 to 106, one per button.
    for (const auto& [key, id] : tips) ToolBarSpeed.SetToolTip(key, LoadResString(id));
    ToolBarSpeed.Events.ItemClick = [this](int32_t key) { ToolBarSpeed_ItemClick(key); };
    ToolBarSpeed.Events.DropDown = [this](int32_t key, int32_t x, int32_t y) { ToolBarSpeed_DropDown(key, x, y); };

    StatusBar.Align = 0x8 | 0x3; // placed by the window, beneath the command tool bar
    StatusBar.Create(frame, 0);
    StatusBar.SetStyle(1);
    // The status bar fills the rest of that area below the 44 pixels, so the two controls together
    // cover exactly what the quick viewer covers.
    StatusBar.Move(left.x(), 2 * kSpeedRowPixels, left.width(), left.height() - 2 * kSpeedRowPixels);

    SliderJog.SelMode = true;
    SliderJog.Create(frame, 0);
    SliderJog.Fit(ShapeJogs[0], 0);
    // Holds a range of 1 to 1 until Reload sets it from the album's gallery count.
    SliderJog.SetMin(1);
    SliderJog.SetMax(1);
    SliderJog.Events.Scroll = [this] { Show([this] { slideshow_->SliderJog_Scroll(); }); };

    ImagesJog.UseMask = true;
    ImagesJog.MaskColor = 0xFF00FF;
    ImagesJog.Create();
    for (int id = 111; id <= 117; ++id) ImagesJog.Add(AppPicture(QStringLiteral("toolbar%1.png").arg(id)));

    ToolBarJog.SetAlign(0x1 | 0x8);
    ToolBarJog.SetFlat(true);
    ToolBarJog.Create(frame, 0);
    // Buttons are 22 pixels wide and as tall as the lower jog shape, so the bar fits inside that
    // shape.
    SpeedToolBar::Compact(ToolBarJog, kJogButtonWidth, kShapeJogs[1].Pixels().height());
    ToolBarJog.DockingImageList(&ImagesJog);
    ToolBarJog.Fit(ShapeJogs[1], 0);
    // Image indices 0 to 6 follow images 111 to 117; separators pass -1 for no image.
    ToolBarJog.AddButton(JogFirst, kButton, 0, "", 0);
    ToolBarJog.AddButton(JogPrevious, kButton, 0, "", 1);
    ToolBarJog.AddButton(JogSeparatorLeft, kSeparator, 0, "", -1);
    ToolBarJog.AddButton(JogStop, kCheckGroup, 0, "", 2);
    ToolBarJog.AddButton(JogPause, kCheckGroup, 0, "", 3);
    ToolBarJog.AddButton(JogPlay, kCheckGroup, 0, "", 4);
    ToolBarJog.AddButton(JogSeparatorRight, kSeparator, 0, "", -1);
    ToolBarJog.AddButton(JogNext, kButton, 0, "", 5);
    ToolBarJog.AddButton(JogLast, kButton, 0, "", 6);
    ToolBarJog.Events.ItemClick = [this](int32_t key) { Show([this, key] { slideshow_->ToolBarJog_ItemClick(key); }); };

    // Raised so that, when shown, the quick viewer covers the speed tool bar and status bar
    // beneath it.
    PictureQuickViewer->raise();
    controlsBuilt_ = true;
}

void FormMain::DestroyControls() {
    if (!controlsBuilt_) return;
    controlsBuilt_ = false;
    // Unhooked first; the controls then go in the reverse order of their creation, so each tool
    // bar is destroyed before the image list it uses.
    Behavior.SetAccelerator(false);
    Behavior.Detach();
    ToolBarJog.Destroy();
    ImagesJog.Destroy();
    SliderJog.Destroy();
    StatusBar.Destroy();
    ToolBarSpeed.Destroy();
    ImagesSpeed.Destroy();
}

FormTheater& FormMain::Theater() {
    // Made on first use. Its key events feed the main window's handlers, so the slideshow keys
    // work in either window.
    if (!theater_) {
        theater_ = std::make_unique<FormTheater>(this);
        theater_->Events.KeyDown = [this](int key, int shift) { Form_KeyDown(key, shift); };
        theater_->Events.KeyUp = [this](int key, int shift) { Form_KeyUp(key, shift); };
    }
    return *theater_;
}

void FormMain::Form_Load(const std::string& commandLine) {
    // RestoreState sets the toggles, window place and recents before the window is shown.
    // OpenLocation with an empty command line only reloads the controls.
    RestoreState();
    WindowEffects.SetAlwaysVisible(AppSettings.Clip != 0);
    Behavior.Attach(this);
    Behavior.SetAccelerator(true);
    Multimedia.Exception = MediaErrorSilent;
    show();
    PictureTitle->setFocus(Qt::OtherFocusReason);
    Active = isActiveWindow();
    Remake();
    OpenLocation(commandLine);
}

void FormMain::RestoreState() {
    // A settings folder without a settings file is a new user's: the plug-ins shipped
    // with the program are registered for them. An existing file is read as it is.
    const bool brandNew = !FileExists(SettingsFile());
    LoadSettings();
    // A failed load with no error code stays silent; only a real read error is reported, naming
    // the file.
    if (!LoadLibraryList() && LibraryListReadError() != 0)
        MsgBox(HandleOf(this), LoadResString(11005, {LibraryListFile(), FileErrorText(LibraryListReadError(), true)}),
               AppTitle(), MB_ICONEXCLAMATION);
    LoadPluginList();
    if (brandNew) RegisterShippedPlugins();
    // A plug-in that crashes or hangs is ended under a guard; the user learns which.
    SetPluginFailureHandler([this] {
        if (const std::vector<std::string> failed = TakeFailedPluginNotice(); !failed.empty())
            MsgBox(HandleOf(this), LoadResString(11009, {JoinList(failed, "\n")}), AppTitle(), MB_ICONEXCLAMATION);
    });
    if (const std::vector<std::string> untrusted = UntrustedPlugins(); !untrusted.empty())
        MsgBox(HandleOf(this), LoadResString(11008, {JoinList(untrusted, "\n")}), AppTitle(), MB_ICONEXCLAMATION);

    RestoreWindowPlace(this, QPoint(AppSettings.X, AppSettings.Y), size());

    // Unchanged keeps Layered as it stood.
    switch (LayeredSwitchOf(AppSettings.AlphaBlend)) {
    case LayeredSwitch::On:
        Layered = true;
        SetLayered(HandleOf(this), true);
        break;
    case LayeredSwitch::Off: Layered = false; break;
    case LayeredSwitch::Unchanged: break;
    }

    const HistoryList& history = AppSettings.History;
    // Count is trusted only within the list: -3 gives 0 entries, and 8 with five names gives 5.
    const size_t count = std::min<size_t>(size_t(std::max<int16_t>(history.Count, 0)), history.List.size());
    menus_.Recents().Restore(std::vector<std::string>(history.List.begin(), history.List.begin() + long(count)));

    const std::pair<int32_t, int32_t> toggles[] = {{SpeedClip, AppSettings.Clip},
                                                   {SpeedTheater, AppSettings.Theater},
                                                   {SpeedRandom, AppSettings.Random},
                                                   {SpeedRepeat, AppSettings.Repeat}};
    for (const auto& [key, setting] : toggles) {
        // Setting the check and replaying the click lets ApplyToggle apply each saved toggle, the
        // clip image, the always-visible state and the theater mode included.
        ToolBarSpeed.SetButtonChecked(key, setting);
        ToolBarSpeed_ItemClick(key);
    }

    menus_.MenuViews(MainMenus::ViewQuickViewer)->setChecked(AppSettings.QuickViewer);
    BuildPatternList();
    // No album is open yet; Reload unlocks the jog controls once galleries are loaded.
    LockJog(true);
}

void FormMain::StoreState() {
    LockJog(false);
    // A native Wayland client is not told where its window is: the place read stays.
    if (!NativeWayland()) {
        AppSettings.X = ToInt16(x());
        AppSettings.Y = ToInt16(y());
    }
    // The recents are copied into the settings before the menu entries are thrown away.
    const std::vector<std::string> tags = menus_.Recents().Tags();
    AppSettings.History.Count = int16_t(tags.size());
    AppSettings.History.List = tags;
    menus_.Recents().TrashRecents();
    // Each list is written until it reaches the disk or the user lets it go; a write
    // that failed is told, never dropped.
    struct Write {
        bool (*save)();
        std::string (*file)();
        bool done = false;
    } writes[] = {{SavePluginList, SettingsFile}, {SaveLibraryList, LibraryListFile}, {SaveSettings, SettingsFile}};
    // Each round retries only the writes not yet done. A round with no failure ends the loop, and
    // Cancel ends it with the rest left unwritten.
    for (;;) {
        const Write* failed = nullptr;
        int error = 0;
        for (Write& w : writes) {
            if (w.done) continue;
            // Cleared so that an errno left by earlier code is not blamed; a save that fails
            // without setting one is reported as EIO.
            errno = 0;
            w.done = w.save();
            // Only the first failure of a round is named in the message.
            if (!w.done && !failed) failed = &w, error = errno ? errno : EIO;
        }
        if (!failed) return;
        const std::string text = LoadResString(11004, {failed->file(), FileErrorText(error)});
        if (MsgBox(HandleOf(this), text, AppTitle(), MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY) return;
    }
}

bool FormMain::PutAwayAlbum() {
    // Copied before the loop so every message names the album as it was when put away.
    const std::string title = Album.Title, folder = Album.Folder;
    for (;;) {
        const AlbumSaveResult result = SaveAlbum(folder);
        const std::string text = AlbumSaveMessage(result, title, folder);
        // A closed album returns true, with a notice only when the result carries text. Cancel on
        // a failure closes the album unsaved and returns false.
        if (result.Closed()) {
            if (!text.empty()) MsgBox(HandleOf(this), text, AppTitle(), MB_ICONINFORMATION);
            return true;
        }
        if (MsgBox(HandleOf(this), text, AppTitle(), MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY) {
            CloseAlbumUnsaved();
            return false;
        }
    }
}

void FormMain::OpenLocation(const std::string& given) {
    // Counted so that Busy holds back a close while the opening runs, including during
    // processEvents.
    ++opening_;
    if (!given.empty()) {
        try {
            std::string path = TrimLocation(given);
            const Hwnd owner = HandleOf(this);
            // A location with no slash, such as a bare name, is refused in the same way as a file
            // in the root.
            if (path.find('/') == std::string::npos) {
                MsgBox(owner, LoadResString(10006), AppTitle(), MB_ICONINFORMATION);
            } else if (!PathExists(path)) {
                MsgBox(owner, LoadResString(10005), AppTitle(), MB_ICONEXCLAMATION);
            } else {
                LockJog(true);
                bool open = true;
                // Naming the album file opens its folder. Any other existing file opens its folder
                // only when the user agrees, and a folder is used as it is.
                if (FindLast(1, path, "Browse.GBX", TextCompare) > 0) {
                    path = FolderOf(path);
                } else if (FileExists(path)) {
                    open = MsgBox(owner, LoadResString(10007), AppTitle(), MB_YESNO | MB_ICONQUESTION) == IDYES;
                    if (open) path = FolderOf(path);
                }
                // The folder of a file that lies in the root is the root itself.
                if (open && path.empty()) {
                    open = false;
                    MsgBox(owner, LoadResString(10006), AppTitle(), MB_ICONINFORMATION);
                }
                if (open) {
                    // The album that was open is put away first: a failure to write it
                    // is told before anything else happens.
                    Slideshow(ShowStop);
                    if (!Album.Folder.empty()) {
                        (void)PutAwayAlbum(); // told to the user when it closed unsaved
                        Seams.UnloadAlbumEditor(*this);
                    }
                    // A large album shows how far its opening is: the new one is read,
                    // its folder scanned and its sheet laid out.
                    ClassProgressWindow progress;
                    progress.hOwnerWnd = owner;
                    progress.Caption = AppTitle();
                    progress.Text = LoadResString(11201);
                    progress.Start();
                    // Progress runs on a 0 to 1000 scale: 100 before reading, 200 after, the
                    // gallery list from 200 to 800 and the sheet from 800 to 1000.
                    constexpr int64_t kWhole = 1000;
                    auto part = [&progress](int64_t from, int64_t to) {
                        return [&progress, from, to](int done, int total) {
                            // With from 200, to 800 and 3 of 10 done, the step is 200 + 600 * 3 /
                            // 10 = 380. A total of 0 is treated as 1, which avoids a division by
                            // zero.
                            progress.Step(from + (to - from) * done / std::max(total, 1), kWhole);
                        };
                    };
                    progress.Step(100, kWhole);
                    // Lets the progress window paint before the long read.
                    QApplication::processEvents();
                    LoadAlbum(path);
                    progress.Step(200, kWhole);
                    BuildGalleryList(!Album.Stored, part(200, 800));
                    RelayoutSheet(part(800, kWhole));
                    AddRecent();
                    progress.Finish();
                    // Both notices wait until the progress window has finished.
                    const std::string kept = TakeDamagedAlbumNotice();
                    if (!kept.empty()) MsgBox(owner, DamagedAlbumMessage(kept), AppTitle(), MB_ICONEXCLAMATION);
                    if (const int found = TakeLeftOutCount(); found > 0)
                        MsgBox(owner, LeftOutMessage(found, Album.GalleryCount), AppTitle(), MB_ICONINFORMATION);
                }
                LockJog(false);
            }
        } catch (const std::exception&) {
            // Reload below leaves the controls consistent.
        }
    }
    // Runs on every path, even for an empty or refused location, so the controls match the album.
    // A close held back during the opening is then carried out.
    Reload();
    --opening_;
    CloseWhenIdle();
}

void FormMain::AddRecent() { menus_.Recents().AddRecent(Album.Folder); }

bool FormMain::CanTrashRecents() const { return menus_.Recents().CanTrashRecents(); }

void FormMain::TrashRecents() { menus_.Recents().TrashRecents(); }

void FormMain::Reload() {
    const int count = Album.GalleryCount;
    // With one gallery the jog is unlocked, but first, previous, next and last stay disabled. With
    // none, the slider spans 1 to 1 and every jog control is locked.
    LockJog(count <= 0);
    SliderJog.SetMin(1);
    SliderJog.SetMax(std::max(1, count));
    SliderJog.SetCurrent(Album.CurrentGallery);
    SliderJog.Interval(JogTickFrequency(count));
    for (int32_t key : {JogFirst, JogPrevious, JogNext, JogLast}) ToolBarJog.SetButtonEnabled(key, count > 1);
    const bool open = !Album.Folder.empty();
    menus_.MenuViews(MainMenus::ViewProperties)->setEnabled(open);
    menus_.MenuViews(MainMenus::ViewQuickViewer)->setEnabled(open);
}

void FormMain::LockJog(bool flag) {
    SliderJog.SetEnabled(!flag);
    for (int32_t key : {JogFirst, JogPrevious, JogStop, JogPause, JogPlay, JogNext, JogLast})
        ToolBarJog.SetButtonEnabled(key, !flag);
}

void FormMain::SuspendTopmost(bool flag) {
    if (flag) {
        // The state before suspension is saved in the slideshow state and restored by the matching
        // false call. Calls come in pairs, and a nested true would overwrite the saved value.
        slideshow_->State.SavedTopmost = WindowEffects.AlwaysVisible();
        WindowEffects.SetAlwaysVisible(false);
    } else {
        WindowEffects.SetAlwaysVisible(slideshow_->State.SavedTopmost);
    }
}

void FormMain::Slideshow(ShowMode mode) {
    Show([this, mode] { slideshow_->Slideshow(mode); });
}

// Runs one call of the slideshow; a close that came in while it ran follows now.
void FormMain::Show(const std::function<void()>& call) {
    call();
    CloseWhenIdle();
}

bool FormMain::Busy() const { return opening_ > 0 || slideshow_->Busy(); }

void FormMain::CloseWhenIdle() {
    // Does nothing unless a close was held back and both the opening and the slideshow are idle.
    if (!closePending_ || Busy()) return;
    closePending_ = false;
    close();
}

void FormMain::Form_KeyDown(int keyCode, int shift) {
    Show([this, keyCode, shift] { slideshow_->Form_KeyDown(keyCode, shift); });
}

void FormMain::Form_KeyUp(int keyCode, int shift) { slideshow_->Form_KeyUp(keyCode, shift); }

void FormMain::keyPressEvent(QKeyEvent* event) {
    Form_KeyDown(VirtualKeyFromQtKey(event->key()), ShiftStateOf(event->modifiers()));
}

void FormMain::keyReleaseEvent(QKeyEvent* event) {
    Form_KeyUp(VirtualKeyFromQtKey(event->key()), ShiftStateOf(event->modifiers()));
}

void FormMain::PauseRunningShow() {
    // Only a playing show is paused; a stopped or paused show is left as it is.
    if (slideshow_->State.Mode == ShowPlay) Slideshow(ShowPause);
}

void FormMain::ToolBarSpeed_ItemClick(int32_t key) {
    switch (key) {
    case SpeedChooseAlbum:
        PauseRunningShow();
        MenuFiles_Click(MainMenus::FileChooseAlbum);
        break;
    case SpeedProperties:
        PauseRunningShow();
        MenuViews_Click(MainMenus::ViewProperties);
        break;
    case SpeedClip:
    case SpeedTheater:
    case SpeedRandom:
    // The checked state is read back, so the same path serves both a click and RestoreState's
    // replay.
    case SpeedRepeat: ApplyToggle(key, ToolBarSpeed.ButtonChecked(key)); break;
    default: break;
    }
}

void FormMain::ApplyToggle(int32_t key, bool pressed) {
    switch (key) {
    case SpeedClip:
        ToolBarSpeed.SetButtons(SpeedClip, pressed ? ImageClipOn : ImageClipOff);
        AppSettings.Clip = pressed;
        WindowEffects.SetAlwaysVisible(pressed);
        SetKeptClear(this, pressed);
        break;
    case SpeedTheater:
        AppSettings.Theater = pressed;
        Theater().CinemaTheaterMode(pressed);
        // A running cinema is started again under the new mode. Theater creates the window if this
        // is its first use.
        if (Theater().IsCinemaRunning()) Theater().StartCinema();
        break;
    case SpeedRandom: AppSettings.Random = pressed; break;
    case SpeedRepeat: AppSettings.Repeat = pressed; break;
    }
}

void FormMain::ToolBarSpeed_DropDown(int32_t key, int32_t x, int32_t y) {
    QMenu* menu = key == SpeedChooseAlbum ? menus_.MenuFile() : key == SpeedProperties ? menus_.MenuView() : nullptr;
    if (menu) menu->exec(QPoint(x, y));
}

void FormMain::MenuFiles_Click(int index) {
    if (index != MainMenus::FileChooseAlbum) return;
    // Topmost stays suspended around both the chooser and the opening it may start.
    SuspendTopmost(true);
    const std::string folder = Seams.ChooseAlbum(*this);
    if (!folder.empty()) OpenLocation(folder);
    SuspendTopmost(false);
}

void FormMain::MenuRecents_Click(const std::string& folder) { OpenLocation(folder); }

void FormMain::MenuViews_Click(int index) {
    SuspendTopmost(true);
    switch (index) {
    case MainMenus::ViewProperties:
        // The properties item can be reached from the tool bar while the menu item is disabled; in
        // that case it only beeps.
        if (menus_.MenuViews(MainMenus::ViewProperties)->isEnabled()) Seams.ShowAlbumEditor(*this);
        else QApplication::beep();
        break;
    case MainMenus::ViewQuickViewer:
        AppSettings.QuickViewer = menus_.MenuViews(MainMenus::ViewQuickViewer)->isChecked();
        break;
    case MainMenus::ViewOptions: Seams.ShowOptions(*this); break;
    case MainMenus::ViewAbout: ShowAbout(); break;
    default: break;
    }
    SuspendTopmost(false);
}

void FormMain::ShowAbout() {
    FormAbout about(this);
    about.exec();
}

void FormMain::Remake() {
    if (Layered) SetWindowAlpha(HandleOf(this), LayeredOpacity(Active, AppSettings.AlphaBlend));
    // The flags 41 and 40 differ only by the active flag 1: 1 + 8 + 32 against 8 + 32.
    WindowEffects.DrawTitle(0, 0, int16_t(PictureTitle->width()), int16_t(PictureTitle->height()),
                            Active ? kCaptionActive : kCaptionInactive);
    PictureTitle->update();
    FrameControler->update();
}

void FormMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        Active = isActiveWindow();
        Remake();
    }
}

void FormMain::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Only moves made during a drag of the title strip start the check.
    if (moving_) placementCheck_.start();
}

void FormMain::PullOnScreen() {
    // While the left button is still down, the check waits another 150 ms.
    if (IsKeyDown(VK_LBUTTON, false)) {
        placementCheck_.start();
        return;
    }
    moving_ = false;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect frame = frameGeometry();
    // The window is shifted by the gap between the kept place and the frame's corner. If
    // KeepOnScreen moves the frame from (-40, 10) to (0, 10), the window moves 40 pixels right.
    const QPoint place = KeepOnScreen(frame, s->geometry());
    if (place != frame.topLeft()) move(pos() + (place - frame.topLeft()));
}

// Closing is never refused: the open album is put away, every other window unloads,
// then the state is written.
void FormMain::closeEvent(QCloseEvent* event) {
    if (!closing_ && Busy()) {
        // A close that arrives while the message loop runs inside the opening of an
        // album or a change of the show (the end signal, for one) would save a
        // half-opened album; it follows as soon as that work is done.
        event->ignore();
        closePending_ = true;
        return;
    }
    event->accept();
    // A close that arrives while Unload runs the message loop is accepted and does nothing more.
    if (closing_) return;
    closing_ = true;
    QueryUnload();
    Unload();
    QApplication::quit();
}

void FormMain::QueryUnload() {
    // With no album open there is nothing to stop or save.
    if (Album.Folder.empty()) return;
    Slideshow(ShowStop);
    (void)PutAwayAlbum(); // told to the user when it closed unsaved
}

void FormMain::Unload() {
    hide();
    // Letting the message loop run may end windows of the list, so each is held
    // by a guarded pointer.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this) windows.emplace_back(window);
    for (const QPointer<QWidget>& window : windows) {
        QApplication::processEvents();
        if (!window) continue;
        // The theater gets its own Unload before the close that every window gets.
        if (theater_ && window == theater_.get()) theater_->Unload();
        window->close();
    }
    // The state is written after the other windows close. The controls go last, which leaves
    // nothing for the destructor's DestroyControls to do.
    StoreState();
    DestroyControls();
}

} // namespace gb
