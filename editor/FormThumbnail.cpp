/*
 * The album editor window: a tool bar and busy animation in a rebar at the top, a status bar with
 * a progress bar at the bottom, a tab strip of property pages on the left and the thumbnail list
 * filling the rest. The constructor routes the thumbnail list's and status helper's hooks into
 * these controls, builds them, sets up two timers, restores the stored placement and shows the
 * album page. Each layout restarts TimerThumbnail, whose first tick loads every thumbnail and
 * whose later ticks only rearrange the icons. A close by the user only hides the window; a close
 * by the program unloads it, storing its placement in twips in AppSettings.
 */
#include "FormThumbnail.h"
#include "album/GeneralAlbum.h"
#include "platform/window/ScreenPlacement.h"

#include "AlbumPropertyPage.h"
#include "GeneralProperty.h"
#include "SlideshowPropertyPage.h"
#include "album/AlbumUrl.h"
#include "album/GeneralSheet.h"
#include "app/GeneralMain.h"
#include "app/MainWindowRules.h"
#include "options/dialog/FormDialog.h"
#include "platform/Desktop.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/desktop/MailDocuments.h"
#include "platform/draw/Canvas.h"
#include "resources/ProgramCursors.h"
#include "resources/StringTable.h"
#include "settings/AppSettings.h"
#include "shell/CompanionLibraries.h"
#include "shell/GeneralWin32ExAPI.h"
#include "shell/services/ClassHelp.h"
#include "shell/services/ClassShell.h"
#include "shell/window/ClassTheme.h"
#include "toolkit/ListViewControl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <climits>

namespace gb {
namespace {

// The window's design size in twips, which is also its least size.
constexpr int kDesignWidth = 12600, kDesignHeight = 8100;
// Pixel sizes used by the layout: the tab strip's width, the progress bar's width inside the
// status bar, the busy animation's side, the status panel's height and the thumbnails' side.
constexpr int kTabStripWidth = 420;
constexpr int kProgressWidth = 160;
constexpr int kAnimationSide = 26;
constexpr int kStatusHeight = 20;
constexpr int kThumbnailSide = 80;

// The first fill waits a tenth of a second; the icons are arranged again half a
// second after the last change of size.
constexpr int kFirstFill = 100, kRearrange = 500;

// The command images: bitmaps 201-208 and 211-215 become indexes 0 to 12.
constexpr int kCommandPictures[] = {201, 202, 203, 204, 205, 206, 207, 208, 211, 212, 213, 214, 215};
// Tab k shows image index 8 + k, the first picture after bitmaps 201-208, so the tabs use bitmaps
// 211 onward.
constexpr int32_t kTabImage = 8;

// Tool bar styles and states.
constexpr int32_t kButton = 0, kSeparator = 1, kCheck = 2, kCheckGroup = 6, kCheckGroupText = 70, kWholeDropDown = 136;
// State given to the viewer button so that it starts pressed.
constexpr int32_t kPressed = 1;

// Multiplies in long and clamps to the int16_t range, so a large window cannot wrap: 3000 pixels
// at 15 twips per pixel gives 45000, stored as 32767.
int16_t ToTwips(int pixels, int twipsPerPixel) {
    return int16_t(std::clamp<long>(long(pixels) * twipsPerPixel, SHRT_MIN, SHRT_MAX));
}

// Loads from the program's Qt resources; a name that is not there gives a null image.
QImage EditorPicture(const QString& name) { return QImage(QStringLiteral(":/editor/") + name); }


} // namespace

// The timers are set up before Form_Resize, which starts TimerThumbnail; that is why the first
// fill comes a tenth of a second after the window is first laid out.
FormThumbnail::FormThumbnail(MainWindowLink main)
    : QWidget(nullptr, Qt::Window), main_(std::move(main)), menus_(this), list_(ListViewThumbnail, ImagesThumbnail),
      status_(StatusBar, AnimateBusy) {
    setWindowTitle(QString::fromStdString(AppTitle()));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/glimmerbox.png")));
    setFont(QFont(QString::fromStdString(MapFontName("MS UI Gothic")), 9));
    // At 15 twips per pixel the design size is 840 x 540 pixels.
    resize(kDesignWidth / TwipsPerPixelX(), kDesignHeight / TwipsPerPixelY());

    // True only when the user answers Yes.
    AskYesNo = [this](int id) { return MsgBox(HandleOf(this), LoadResString(id), AppTitle(), MB_YESNO | MB_ICONQUESTION) == IDYES; };

    list_.Hooks.ShowStatus = [this](std::optional<bool> busy, int16_t message) { ShowStatus(busy, message); };
    list_.Hooks.ShowProgress = [this](bool visible) { ProgressBar.SetVisible(visible); };
    // While the thumbnails are made the list and the bar are repainted at most once per
    // screen refresh: more could not be seen, and each repaint costs.
    list_.Hooks.SetProgress = [this](int32_t percent) {
        ProgressBar.SetPercent(percent);
        if (RefreshDue(progressShown_)) ProgressBar.Refresh();
    };
    list_.Hooks.Redraw = [this] {
        if (RefreshDue(listShown_)) ListViewThumbnail.Refresh();
    };
    list_.Hooks.Inform = [this](int id, uint32_t style) { Inform(id, style); };
    // Moves the file to the trash through the shell with its confirmation, progress and error
    // dialogs turned off, owned by this window.
    list_.Hooks.Trash = [this](const std::string& path) {
        ClassShell shell;
        shell.hOwnerWnd = HandleOf(this);
        shell.DisabledCheckDialog(true);
        shell.DisabledStepDialog(true);
        shell.DisabledErrorDialog(true);
        shell.Trash(path, true);
    };
    // The paths are sent with ";" as their separator.
    list_.Hooks.Mail = [this](const std::string& paths, const std::string& titles) {
        return MAPISendDocuments(HandleOf(this), ";", paths, titles, 0);
    };
    // Rebuilding is switched on or off in the menu and on the tool bar together, and the tool bar
    // is repainted so the change shows at once.
    status_.EnableRebuilding = [this](bool enabled) {
        menus_.MenuAction(ThumbnailMenus::ActionNewThumbnails)->setEnabled(enabled);
        menus_.MenuAction(ThumbnailMenus::ActionRefresh)->setEnabled(enabled);
        ToolBarSpeed.SetButtonEnabled(SpeedNewThumbnails, enabled);
        ToolBarSpeed.SetButtonEnabled(SpeedRefresh, enabled);
        ToolBarSpeed.Refresh();
    };
    menus_.ActionCommand = [this](int index) { MenuActions_Click(index); };
    menus_.GalleryCommand = [this](int index) { MenuGalleries_Click(index); };
    menus_.HelpCommand = [this] { ShowContextHelp(); };
    MenuHelper.SetOwner(this);

    BuildControls();

    // The handler stops the timer on each tick; its interval doubles as its state, kFirstFill
    // meaning the first fill has not happened yet.
    TimerThumbnail.setSingleShot(false);
    TimerThumbnail.setInterval(kFirstFill);
    connect(&TimerThumbnail, &QTimer::timeout, this, [this] { TimerThumbnail_Timer(); });
    // A zero-interval single shot: restarting it during a burst of events leaves one
    // RefreshCommands call once control returns to the event loop.
    refreshLater_.setSingleShot(true);
    refreshLater_.setInterval(0);
    connect(&refreshLater_, &QTimer::timeout, this, [this] { RefreshCommands(); });

    RestorePlacement();
    // Lays the controls out for the restored size and starts the first-fill timer.
    Form_Resize();
    TabStripProperty.SetCurrent(PageAlbum);
    // Called directly so the album page's frame is placed and shown, not left to the tab strip's
    // Change event.
    TabStripProperty_Click();
    ShowAlbumProperties();
    // The optional extension fills the internet page's empty frame.
    if (EditorExtensions().InternetPage) EditorExtensions().InternetPage(*this, pageFrames_[PageInternet]);
    ShowStatus(std::nullopt, 0);
    RefreshCommands();
    ApplyEditMode();
}

FormThumbnail::~FormThumbnail() {
    // When Unload never ran the wallpaper file is removed here; a close already removes it in
    // closeEvent.
    if (!unloaded_) DeleteWallpaperFile();
    DestroyControls();
}

// Image lists come before the tool bar and list that dock them, and the rebar after the two
// controls it takes as bands. controlsBuilt_ is set last, so resize events that arrive while
// building leave Form_Resize idle.
void FormThumbnail::BuildControls() {
    const Hwnd window = HandleOf(this);

    ImagesCommand.UseMask = true;
    ImagesCommand.MaskColor = 0xFF00FF;
    ImagesCommand.Create();
    // Pictures are added in the table's order, so each image's index is its position there.
    for (int id : kCommandPictures) ImagesCommand.Add(EditorPicture(QStringLiteral("command%1.png").arg(id)));

    ImagesThumbnail.SetListImageWidth(kThumbnailSide);
    ImagesThumbnail.SetListImageHeight(kThumbnailSide);
    ImagesThumbnail.Create();

    BuildToolBar();

    AnimateBusy.Opaque = true;
    AnimateBusy.Center = false;
    AnimateBusy.Create(window, 0);
    AnimateBusy.Size(kAnimationSide, kAnimationSide);
    AnimateBusy.LoadFromResource(0, 1);

    ReBar.FixedOrder = true;
    ReBar.Align = 0x8 | 0x1; // placed by the window, across its top
    ReBar.ForeColor = SystemColor(ColorButtonText);
    ReBar.BackColor = SystemColor(ColorButtonFace);
    ReBar.Create(window, 0);
    ReBar.AddBand(0, &ToolBarSpeed, 0, "");
    ReBar.AddBand(0, &AnimateBusy, 0, "");

    StatusBar.Align = 0x8 | 0x3; // placed by the window, along its bottom
    StatusBar.SizeGrip = true;
    StatusBar.Create(window, 0);
    StatusBar.SetPanelHeight(kStatusHeight);
    StatusBar.AddPanels({std::nullopt});
    StatusBar.Calculate();

    ProgressBar.Style = 1;
    ProgressBar.Create(window, 0);
    ProgressBar.SetVisible(false);

    BuildList();
    BuildPages();

    Themed = ClassTheme().IsThemeMode();
    // A change of the desktop's theme seen by the page shown: the window redraws itself.
    ThemeProperty.Events.Update = [this] { update(); };
    // The window cannot be made smaller than its design size.
    Tracker.MinWidth = int16_t(kDesignWidth / TwipsPerPixelX());
    Tracker.MinHeight = int16_t(kDesignHeight / TwipsPerPixelY());
    Tracker.SetOwner(window);
    Tracker.Attach();
    controlsBuilt_ = true;
}

// Each AddButton gives a key, a style, a state, a caption and an image index; the separators use
// keys 20 to 50 and no image (-1), and the buttons use images 0 to 7, the bitmaps 201-208.
void FormThumbnail::BuildToolBar() {
    ToolBarSpeed.SetFlat(true);
    ToolBarSpeed.SetTransparent(true);
    ToolBarSpeed.SetBorder(false);
    ToolBarSpeed.SetWrapable(false);
    ToolBarSpeed.SetList(true); // text beside the images
    ToolBarSpeed.SetAlign(0x8);
    ToolBarSpeed.SetDropDownArrow(true);
    ToolBarSpeed.SetMixedCaption(true);
    ToolBarSpeed.Create(HandleOf(this), 0);
    ToolBarSpeed.DockingImageList(&ImagesCommand);
    ToolBarSpeed.SetButtonWidth(22, 0);
    ToolBarSpeed.AddButton(SpeedNewThumbnails, kButton, 0, "", 0);
    ToolBarSpeed.AddButton(SpeedRefresh, kButton, 0, "", 1);
    ToolBarSpeed.AddButton(20, kSeparator, 0, "", -1);
    ToolBarSpeed.AddButton(SpeedPrint, kButton, 0, "", 2);
    ToolBarSpeed.AddButton(30, kSeparator, 0, "", -1);
    ToolBarSpeed.AddButton(SpeedViewer, kCheckGroup, kPressed, "", 3);
    // The edit mode button shows string 205 as its caption, the same text as its tool tip.
    ToolBarSpeed.AddButton(SpeedEditMode, kCheckGroupText, 0, LoadResString(205), 4);
    ToolBarSpeed.AddButton(40, kSeparator, 0, "", -1);
    ToolBarSpeed.AddButton(SpeedSmartViewer, kCheck, 0, "", 5);
    ToolBarSpeed.AddButton(SpeedProperties, kWholeDropDown, 0, "", 6);
    ToolBarSpeed.AddButton(50, kSeparator, 0, "", -1);
    ToolBarSpeed.AddButton(SpeedHelp, kButton, 0, "", 7);
    ToolBarSpeed.Calculate(); // sized to its buttons before the rebar takes it
    ToolBarSpeed.Events.ItemClick = [this](int32_t key) { ToolBarSpeed_ItemClick(key); };
    ToolBarSpeed.Events.DropDown = [this](int32_t key, int32_t x, int32_t y) { ToolBarSpeed_DropDown(key, x, y); };

    ToolTipsSpeed.Create(HandleOf(this), 0);
    // Each button's tool tip is the string with the number of its bitmap: 201 to 208.
    const std::pair<int32_t, int> tips[] = {{SpeedNewThumbnails, 201}, {SpeedRefresh, 202}, {SpeedPrint, 203},
                                            {SpeedViewer, 204},        {SpeedEditMode, 205}, {SpeedSmartViewer, 206},
                                            {SpeedProperties, 207},    {SpeedHelp, 208}};
    for (const auto& [key, id] : tips) ToolTipsSpeed.Add(LoadResString(id), key);
    ToolTipsSpeed.Margin(2, 2);
    ToolBarSpeed.DockingToolTips(&ToolTipsSpeed);
    // Completed only after the tool bar has taken the tool tips.
    ToolTipsSpeed.Complete();
}

void FormThumbnail::BuildList() {
    ListViewThumbnail.DragDropMode = true;
    ListViewThumbnail.MultiSelect = true;
    ListViewThumbnail.LabelEdit = true;
    ListViewThumbnail.HideSelection = false; // the selection shows only while the list has the focus
    ListViewThumbnail.Wrapable = true;
    ListViewThumbnail.HasScrollBars = true;
    ListViewThumbnail.HasColumnHeader = false;
    ListViewThumbnail.HelpContextID = kHelpContext;
    ListViewThumbnail.Create(HandleOf(this), 0);
    ListViewThumbnail.DockingImageList(0, &ImagesThumbnail);
    ListViewThumbnail.SetStyle(0);
    // The common controls of this platform are of version 6: a white list with black
    // text over the watermark.
    ListViewThumbnail.SetBackColor(0xFFFFFF);
    ListViewThumbnail.SetForeColor(0x000000);
    // The wallpaper needs the list's control to exist; the events are connected last.
    SetListWallpaper();
    ConnectList();
}

void FormThumbnail::BuildPages() {
    TabStripProperty.Create(HandleOf(this), 0);
    TabStripProperty.DockingImageList(&ImagesCommand);
    // Tab k takes its title from string 209 + k.
    for (int k = 0; k < kPages; ++k) TabStripProperty.AddTab(LoadResString(209 + k), kTabImage + k);
    TabStripProperty.HelpContextID = kPageHelpContext;
    TabStripProperty.Events.Change = [this] { TabStripProperty_Click(); };

    // The pages are children of this window, so Qt deletes them with it.
    albumPage_ = new AlbumPropertyPage(this);
    slideshowPage_ = new SlideshowPropertyPage(this, ImagesCommand);
    pageFrames_[PageAlbum] = albumPage_;
    pageFrames_[PageSlideshow] = slideshowPage_;
    pageFrames_[PageInternet] = new QWidget(this);
    // Each frame carries the help context that ShowContextHelp reads; all start hidden until
    // TabStripProperty_Click shows one.
    for (QWidget* frame : pageFrames_) {
        frame->setProperty("HelpContextID", kPageHelpContext);
        frame->hide();
    }

    // The window's caption follows the title while it is typed; entering it refreshes both pages.
    albumPage_->Events.TitleChanged = [this] { setWindowTitle(QString::fromStdString(AlbumCaption(Album.Title))); };
    albumPage_->Events.TitleEntered = [this] { ShowAlbumProperties(); };
    albumPage_->Events.TitleCommand = [this] {
        // Opens the gallery dialog on its album page, then shows the album's properties again.
        GalleryDialog().Dialog(this, FormDialog::PageAlbum);
        ShowAlbumProperties();
    };
    slideshowPage_->Events.Quit = [this] {
        if (main_.Quit) main_.Quit();
    };
}

// The flag makes a second call do nothing. The timer stops first so that no tick reaches a
// destroyed list, and the theme helper lets go of the tab strip before the strip is destroyed; the
// image lists go last, after the controls that docked them.
void FormThumbnail::DestroyControls() {
    if (!controlsBuilt_) return;
    controlsBuilt_ = false;
    TimerThumbnail.stop();
    ThemeProperty.Owner(nullptr, nullptr);
    Tracker.Detach();
    ListViewThumbnail.Destroy();
    TabStripProperty.Destroy();
    ProgressBar.Destroy();
    StatusBar.Destroy();
    ReBar.Destroy();
    AnimateBusy.Destroy();
    ToolTipsSpeed.Destroy();
    ToolBarSpeed.Destroy();
    ImagesThumbnail.Destroy();
    ImagesCommand.Destroy();
}

void FormThumbnail::ConnectList() {
    ItemViewEvents& events = ListViewThumbnail.Events;
    events.GotFocus = [this] { ListViewThumbnail_Focus(true); };
    events.LostFocus = [this] { ListViewThumbnail_Focus(false); };
    // Each change updates the selection at once; only the commands are refreshed later.
    events.ItemChange = [this](int32_t, int32_t) {
        list_.SelectionChanged();
        // A burst of changes (select all, a move) refreshes the commands once.
        refreshLater_.start();
    };
    events.Click = [this](int32_t button) { ListViewThumbnail_Click(button); };
    events.DblClick = [this] { PlaySelected(); };
    events.Edit = [this](const std::string& before, const std::string& after) { list_.LabelEdited(before, after); };
    events.Drag = [this](int32_t) { ListViewThumbnail_Drag(); };
    events.Hover = [this](int32_t button, int32_t x, int32_t y) { list_.Hovered(button, x, y); };
    events.Drop = [this](int32_t x, int32_t y) { ListViewThumbnail_Drop(x, y); };
}

// Made on first use and kept for the window's life.
FormDialog& FormThumbnail::GalleryDialog() {
    if (!galleryDialog_) galleryDialog_ = std::make_unique<FormDialog>();
    return *galleryDialog_;
}

// Restores only while AppSettings.Suspending is set. A normal placement is used only with a
// positive width and height, converted from twips; a maximised or minimised one sets just the
// state.
void FormThumbnail::RestorePlacement() {
    if (!AppSettings.Suspending) return;
    const PlacementRecord& placement = AppSettings.ThumbnailPlacement;
    const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    if (placement.State == PlacementNormal && placement.Width > 0 && placement.Height > 0) {
        RestoreWindowPlace(this, QPoint(placement.Left / tx, placement.Top / ty),
                           QSize(placement.Width / tx, placement.Height / ty));
    }
    if (placement.State == PlacementMaximised) setWindowState(Qt::WindowMaximized);
    else if (placement.State == PlacementMinimised) setWindowState(Qt::WindowMinimized);
}

// Lays the window out. Nothing happens while it is minimised.
void FormThumbnail::Form_Resize() {
    // Also returns during construction, before every control exists.
    if (isMinimized() || !controlsBuilt_) return;
    const int w = width(), h = height();
    QMenuBar* bar = menus_.MenuBar();
    const int top = bar->sizeHint().height();
    bar->setGeometry(0, 0, w, top);
    // The rebar sits under the menu bar and is at least 30 pixels high, so the 26-pixel animation
    // fits in it.
    ReBar.Move(0, top, w, std::max(ReBar.Height(), kAnimationSide + 4));
    ReBar.Calculate();
    const int bandsBottom = top + ReBar.Height();

    // The status bar is at least 22 pixels high.
    const int statusHeight = std::max(StatusBar.Height(), kStatusHeight + 2);
    StatusBar.Move(0, h - statusHeight, w, statusHeight);
    StatusBar.Calculate();
    // The progress bar sits inside the status bar with its right edge 20 pixels from the window's:
    // at a width of 840 it starts at 660.
    ProgressBar.Move(w - (kProgressWidth + 20), h - statusHeight, kProgressWidth, statusHeight);
    // Raised over the status bar, which would otherwise cover it.
    if (QWidget* progress = WidgetOf(ProgressBar.hProgress)) progress->raise();

    // The space between the bands and the status bar, never negative: 540 high with 60 pixels of
    // bands and a 22-pixel status bar leaves 458.
    const int pageHeight = std::max(0, h - statusHeight - bandsBottom);
    TabStripProperty.Move(0, bandsBottom, kTabStripWidth, pageHeight);
    QWidget* frame = pageFrames_[LastPage];
    // A page the theme helper moved into the tab strip is placed in the strip's own
    // coordinates.
    const bool inStrip = frame->parentWidget() == WidgetOf(TabStripProperty.hTabStrip);
    // The page fills the tab strip's inner area.
    frame->setGeometry((inStrip ? 0 : TabStripProperty.Left()) + TabStripProperty.ScaleLeft(),
                       (inStrip ? 0 : TabStripProperty.Top()) + TabStripProperty.ScaleTop(), TabStripProperty.ScaleWidth(),
                       TabStripProperty.ScaleHeight());
    frame->raise();
    // The list takes the width right of the tab strip and is never smaller than 1 x 1.
    ListViewThumbnail.Move(kTabStripWidth, bandsBottom, std::max(1, w - kTabStripWidth), std::max(1, pageHeight));
    // Each layout restarts the timer, so during a drag of the border the icons are arranged only
    // once it has stopped for the interval.
    TimerThumbnail.start();
}

void FormThumbnail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

// The first tick, at the 100 ms interval, loads every thumbnail and switches to the 500 ms
// interval; every tick, the first included, arranges the icons.
void FormThumbnail::TimerThumbnail_Timer() {
    TimerThumbnail.stop();
    if (TimerThumbnail.interval() == kFirstFill) {
        TimerThumbnail.setInterval(kRearrange);
        LoadThumbnails(ThumbnailList::FullReload);
    }
    ListViewThumbnail.Arrange();
}

void FormThumbnail::TabStripProperty_Click() {
    // An index outside the pages is clamped to the first or last page.
    const int page = std::clamp<int>(TabStripProperty.Current(), 0, kPages - 1);
    // The page shown so far is hidden before LastPage changes.
    pageFrames_[LastPage]->hide();
    LastPage = page;
    if (Themed) {
        // The theme helper goes with the page shown: the page moves into the tab strip
        // and shows the strip's themed background behind its controls.
        ThemeProperty.Owner(nullptr, nullptr);
        ThemeProperty.Owner(&TabStripProperty, pageFrames_[page]);
    }
    if (!pagesStyled_) { // the music group is drawn one way or the other from now on
        pagesStyled_ = true;
        slideshowPage_->UseVisualStyles(Themed);
    }
    // Laid out before it is shown, so the page appears in place in its new parent.
    Form_Resize();
    pageFrames_[page]->show();
}

void FormThumbnail::ShowStatus(std::optional<bool> busy, int16_t message) { status_.ShowStatus(busy, message); }

void FormThumbnail::LoadThumbnails(int16_t mode) { list_.LoadThumbnails(mode); }

// Rebuilds or refreshes the gallery list under a progress window, then reports files left out and,
// when anything changed, lays out the sheet again, reloads the main window and stops its
// slideshow.
void FormThumbnail::RescanGalleries(bool rebuild) {
    // On a slow share looking at every file of the folder takes a while.
    ClassProgressWindow progress;
    progress.hOwnerWnd = HandleOf(this);
    progress.Caption = AppTitle();
    progress.Text = LoadResString(11202);
    progress.Start();
    const SheetProgress step = [&progress](int done, int total) { progress.Step(done, total); };
    BuildGalleryList(rebuild, step);
    // With rebuild set RefreshGalleryList is not called at all, and the list counts as changed.
    const bool changed = rebuild || RefreshGalleryList(step);
    progress.Finish();
    // The message appears only when some files were left out.
    if (const int found = TakeLeftOutCount(); found > 0)
        MsgBox(HandleOf(this), LeftOutMessage(found, Album.GalleryCount), AppTitle(), MB_ICONINFORMATION);
    if (changed) {
        RelayoutSheet();
        if (main_.Reload) main_.Reload();
        if (main_.Slideshow) main_.Slideshow(ShowStop);
    }
}

void FormThumbnail::ShowAlbumProperties() {
    setWindowTitle(QString::fromStdString(AlbumCaption(Album.Title)));
    albumPage_->ShowAlbumProperties();
    slideshowPage_->ShowAlbumProperties();
}

void FormThumbnail::ApplyEditMode() {
    albumPage_->ApplyEditMode(EditMode());
    slideshowPage_->ApplyEditMode(EditMode());
}

void FormThumbnail::SetEditMode(bool value) {
    list_.EditMode = value;
    RefreshCommands();
    ApplyEditMode();
}

void FormThumbnail::PlaySelected() {
    // The slideshow is paused only when the list played something and the main window has a
    // slideshow.
    if (list_.PlaySelected() && main_.Slideshow) main_.Slideshow(ShowPause);
}

void FormThumbnail::EraseSelected() {
    ClassProgressWindow progress;
    progress.hOwnerWnd = HandleOf(this);
    progress.Caption = AppTitle();
    progress.Text = LoadResString(11203);
    progress.Unit = ClassProgressWindow::CountItems;
    progress.Cancellable = true; // each file goes whole: the erase may stop between two
    progress.Start();
    // The list receives the progress window's answer to each step.
    list_.EraseSelected([&progress](int done, int total) { return progress.Step(done, total); });
}

void FormThumbnail::ShowGalleryInfo() {
    const int16_t gallery = list_.SelectedGallery();
    // Gallery numbers start at 1 and must lie within both the album's count and its list.
    if (gallery <= 0 || gallery > Album.GalleryCount || gallery > int(Album.Galleries.size())) return;
    ClassShell shell;
    shell.hOwnerWnd = HandleOf(this);
    const std::string file = GalleryFile(Album.Folder, Album.Gallery(gallery));
    // A gallery without a file opens nothing.
    if (!file.empty()) shell.Execute(file, "", 0, 10, true);
}

void FormThumbnail::ShowContextHelp() {
    ClassHelp help;
    help.hOwnerWnd = HandleOf(this);
    help.Path = HelpFile;
    // The list opens its own help topic; otherwise the page shown gets pop-up help from its
    // frame's context.
    if (list_.ListHasFocus) help.Start(kHelpContext);
    else help.PopupHelp(pageFrames_[LastPage]->property("HelpContextID").toInt());
}

void FormThumbnail::PrintIndex() {
    if (EditorExtensions().PrintIndex) EditorExtensions().PrintIndex(*this);
}

void FormThumbnail::SetListWallpaper() {
    // The watermark is written as a BMP to a new temporary file and set as the list's wallpaper;
    // with no temporary name there is no wallpaper.
    RunStep([this] {
        WallpaperFile = TempFileName(TempFolder(), "~GB");
        if (WallpaperFile.empty()) return;
        EditorPicture(QStringLiteral("watermark2001.png")).save(QString::fromStdString(WallpaperFile), "BMP");
        ListViewThumbnail.Wallpaper(WallpaperFile, false, 100, 100);
    });
}

void FormThumbnail::DeleteWallpaperFile() {
    // Removes the file only when a name was made and the file still exists, so a second call does
    // no harm.
    RunStep([this] {
        if (!WallpaperFile.empty() && PathExists(WallpaperFile)) QFile::remove(QString::fromStdString(WallpaperFile));
    });
}

void FormThumbnail::Inform(int messageId, uint32_t style) {
    MsgBox(HandleOf(this), LoadResString(messageId), AppTitle(), style);
}

void FormThumbnail::ListViewThumbnail_Focus(bool gained) {
    // A menu that pops up takes the focus only for as long as it is open; the list
    // keeps it as far as the commands are concerned.
    if (QApplication::activePopupWidget()) return;
    list_.ListHasFocus = gained;
    RefreshCommands();
}

void FormThumbnail::ListViewThumbnail_Click(int32_t button) {
    // Button 2 opens the gallery menu at the cursor.
    if (button == 2) ShowGalleryMenu(QCursor::pos(), true);
}

void FormThumbnail::ListViewThumbnail_Drag() {
    list_.DragStarted();
    // The cursor shows whether a move is allowed: only in edit mode.
    const QCursor cursor = ProgramCursor(EditMode() ? CursorMoveEntry : CursorNoMove);
    SetDragCursor(&cursor);
}

// The drag cursor is restored first; when the drop returned 0 the galleries stay as they are,
// otherwise the list, the sheet and the thumbnails are made again.
void FormThumbnail::ListViewThumbnail_Drop(int32_t x, int32_t y) {
    SetDragCursor(nullptr);
    if (list_.Dropped(x, y) == 0) return;
    BuildGalleryList(false);
    RelayoutSheet();
    LoadThumbnails(ThumbnailList::RefreshItems);
}

void FormThumbnail::SetDragCursor(const QCursor* cursor) {
    // The cursor goes to the window, the list control and its view's viewport; a target that is
    // missing is skipped.
    QWidget* targets[] = {this, WidgetOf(ListViewThumbnail.hListView)};
    auto* control = static_cast<ListViewControl*>(targets[1]);
    for (QWidget* target : {targets[0], targets[1], control ? control->View()->viewport() : nullptr}) {
        if (!target) continue;
        if (cursor) target->setCursor(*cursor);
        else target->unsetCursor();
    }
}

void FormThumbnail::closeEvent(QCloseEvent* event) {
    // The wallpaper file is removed whether the window is hidden or unloaded.
    DeleteWallpaperFile();
    // The close box and the system menu only hide the window; a close by the program
    // unloads it.
    if (event->spontaneous()) {
        event->ignore();
        hide();
        return;
    }
    Unload();
    QWidget::closeEvent(event);
}

// Runs once; later calls return at once.
void FormThumbnail::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    PlacementRecord& placement = AppSettings.ThumbnailPlacement;
    // Only a normal window stores its place and size; a maximised or minimised one stores its
    // state only.
    placement.State = isMaximized() ? PlacementMaximised : isMinimized() ? PlacementMinimised : PlacementNormal;
    if (placement.State == PlacementNormal) {
        const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
        // A native Wayland client is not told where its window is: the place read
        // stays, and only the size is the window's.
        if (!NativeWayland()) {
            placement.Left = ToTwips(x(), tx);
            placement.Top = ToTwips(y(), ty);
        }
        placement.Width = ToTwips(width(), tx);
        placement.Height = ToTwips(height(), ty);
    }
    // Stops the timer so that no fill or arrange follows the unload.
    TimerThumbnail.stop();
}

void FormThumbnail::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ThemeChange) {
        // A change of the desktop's theme remakes the main window and repaints this one.
        if (main_.Remake) main_.Remake();
        update();
    }
}

} // namespace gb
