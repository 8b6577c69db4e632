/*
 * A property page that edits the current album's slideshow settings directly: screen size,
 * interval, effect, live filter, music and sound effects. ShowAlbumProperties fills the controls
 * from Album and Extra with filling_ set, so the change handlers do not write the shown values
 * back. ApplyEditMode locks or disables the controls out of edit mode. Arrange lays them out again
 * on every resize. A music choice goes through ChooseFile, then MusicOfChoice, which copies into
 * the album folder under a progress window.
 */
#include "SlideshowPropertyPage.h"

#include "GeneralProperty.h"
#include "LockableComboBox.h"
#include "album/AlbumRecords.h"
#include "app/GeneralMain.h"
#include "platform/FileReplace.h"
#include "resources/StringTable.h"
#include "shell/CompanionLibraries.h"
#include "shell/dialogs/ClassDialog.h"
#include "toolkit/ClassImageList.h"
#include "toolkit/ClassProgressWindow.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace gb {
namespace {

// Margin, control row height and caption height, in pixels.
constexpr int kMargin = 8;
constexpr int kRow = 22;
constexpr int kCaption = 18;

// The screen sizes offered, largest first.
const char* const kZooms[] = {"1000%", "500%", "200%", "150%", "100%", "75%", "50%", "25%", "10%"};
// The live filters: their texts, and the values they store.
const char* const kLiveFilters[] = {"(なし)", "モノトーン ライブ", "セピア調 ライブ", "あざやか色彩 ライブ", "ランダム"};

// The effects, numbered as the slideshow numbers them: 0 none, 1-11 transitions,
// 12-14 colour filters, 15 random.
constexpr int kEffects = 16;
constexpr int32_t kTransitionImage = 11, kFilterImage = 12;
// Picks the image index for an effect. 0 gets no image (-1), 12 to 14 get image 12, and 1 to 11
// and 15 get image 11.
int32_t EffectImage(int effect) {
    if (effect == 0) return -1;
    return effect >= 12 && effect <= 14 ? kFilterImage : kTransitionImage;
}

// The interval range in seconds given to the up-down control.
constexpr int32_t kShortestInterval = 1, kLongestInterval = 50;

// The music the file dialog offers, and its options: hide the read-only box, keep the
// current folder, path and file must exist.
constexpr const char* kMusicFilter =
    "ﾐｭｰｼﾞｯｸ ｸﾘｯﾌﾟ|*.MID;*.RMI;*.WAV;*.MP3;*.MPG|MIDIｼｰｹﾝｽ|*.MID;*.RMI|WAVEｻｳﾝﾄﾞ|*.WAV|MPEG MP3ﾌｫｰﾏｯﾄ|*.MP3;*.MPG";
constexpr uint32_t kMusicFlags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

// The interval box as the up-down control's buddy.
class BuddyOf : public InterfaceDock {
public:
    // Wraps only the interval box's handle. The object is a local of the constructor and ends when
    // the constructor returns.
    explicit BuddyOf(QWidget* window) : window_(HandleOf(window)) {}
    std::intptr_t Handle() override { return window_; }
    int32_t Superclass() override { return 0; }
    void Receive(InterfaceDock*) override {}

private:
    Hwnd window_;
};

} // namespace

SlideshowPropertyPage::SlideshowPropertyPage(QWidget* parent, ClassImageList& commands) : QWidget(parent) {
    const char* captions[4] = {"画面サイズ(&R)", "表示の切り替え間隔(&I)", "エフェクト(&E)", "エフェクト(&E)"};
    // The last two captions share the same text, one above each effect list.
    for (int i = 0; i < 4; ++i) captions_[i] = new QLabel(QString::fromUtf8(captions[i]), this);

    ComboZoom = new LockableComboBox(this);
    for (const char* zoom : kZooms) ComboZoom->addItem(QString::fromUtf8(zoom));
    captions_[0]->setBuddy(ComboZoom);
    connect(ComboZoom, &QComboBox::activated, this, [this](int index) { ComboZoom_Change(ComboZoom->itemText(index)); });
    // activated covers a picked entry and editTextChanged covers typed text; both reach
    // ComboZoom_Change.
    connect(ComboZoom, &QComboBox::editTextChanged, this, [this](const QString& text) { ComboZoom_Change(text); });

    TextInterval = new QLineEdit(this);
    TextInterval->setMaxLength(2);
    // At most two digits, so the box holds 0 to 99 or nothing.
    TextInterval->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), TextInterval));
    TextInterval->installEventFilter(this);
    captions_[1]->setBuddy(TextInterval);
    connect(TextInterval, &QLineEdit::textChanged, this, [this](const QString& text) { TextInterval_Change(text); });
    LabelInterval = new QLabel(QString::fromUtf8("秒"), this);
    BuddyOf buddy(TextInterval);
    UpDownInterval.Mode = 1;
    UpDownInterval.Alignment = true;
    UpDownInterval.DockingBuddy(&buddy);
    UpDownInterval.Create(HandleOf(this), 0);
    UpDownInterval.SetMin(kShortestInterval);
    UpDownInterval.SetMax(kLongestInterval);

    ComboBoxExEffect.Style = 2;
    ComboBoxExEffect.FloatingListBoxLength = 200;
    ComboBoxExEffect.Create(HandleOf(this), 0);
    ComboBoxExEffect.DockingImageList(&commands);
    // Each item's data is its own index, so SetListIndex(Album.Effect) selects the matching
    // effect. The strings are 2100 to 2115.
    for (int n = 0; n < kEffects; ++n) ComboBoxExEffect.AddItem(LoadResString(2100 + n), EffectImage(n), -1, -1, n);
    captions_[2]->setBuddy(WidgetOf(ComboBoxExEffect.hComboBoxEx));
    ComboBoxExEffect.Events.Change = [this] {
        // Without this guard, filling the list would write the shown value back into Album.
        if (filling_) return;
        const int32_t index = ComboBoxExEffect.ListIndex();
        if (index >= 0) Album.Effect = int16_t(ComboBoxExEffect.ItemData(index));
    };

    ComboEffect = new QComboBox(this);
    for (int entry = 0; entry < 5; ++entry)
        ComboEffect->addItem(QString::fromUtf8(kLiveFilters[entry]), int(LiveFilterOfEntry(entry)));
    captions_[3]->setBuddy(ComboEffect);
    connect(ComboEffect, &QComboBox::activated, this,
            [this](int index) { Extra.LiveFilter = int16_t(ComboEffect->itemData(index).toInt()); });

    // The music group: the frame (or, with visual styles, the panel helper that draws
    // the same caption) behind the controls, which stand on the page itself.
    FrameSound = new QGroupBox(QString::fromStdString(LoadResString(2010)), this);
    // The panel carries the same caption as the frame, and UseVisualStyles shows only one of the
    // two.
    PanelSound.Attach(HandleOf(this), 0);
    PanelSound.SetCaption(LoadResString(2010));
    OptionSounds[0] = new QRadioButton(QString::fromUtf8("再生しない(&N)"), this);
    OptionSounds[1] = new QRadioButton(QString::fromUtf8("次の音楽を再生する(&Y)"), this);
    for (int k = 0; k < 2; ++k)
        connect(OptionSounds[k], &QRadioButton::clicked, this, [this, k] { OptionSounds_Click(k); });
    TextSound = new QLineEdit(this);
    TextSound->setReadOnly(true); // shows the music; what is typed there is discarded
    CommandSound = new QPushButton(QString::fromUtf8("選択(&D)..."), this);
    connect(CommandSound, &QPushButton::clicked, this, [this] { CommandSound_Click(); });
    CheckSound = new QCheckBox(QString::fromUtf8("スライドショー効果音(&S)"), this);
    // clicked is not emitted by setChecked, so filling the page does not reach this handler.
    connect(CheckSound, &QCheckBox::clicked, this, [](bool checked) { Album.SoundEffects = checked; });

    // The default picks the file through a file dialog; this member can be replaced.
    ChooseFile = [this](std::string& folder, std::string& name) { return ShowFileDialog(folder, name); };
    // Lays the controls out at once, before the first resize arrives.
    Arrange();
}

// Releases the toolkit controls that the page created or attached.
SlideshowPropertyPage::~SlideshowPropertyPage() {
    PanelSound.Detach();
    ComboBoxExEffect.Destroy();
    UpDownInterval.Destroy();
}

// Places the controls in one column with y running down. Captions sit at 8, 56, 104 and 156, and
// the music frame starts at 206. The music controls are placed at offsets from the frame's top but
// belong to the page.
void SlideshowPropertyPage::Arrange() {
    const int w = width();
    int y = kMargin;
    captions_[0]->setGeometry(kMargin, y, w - 2 * kMargin, kCaption);
    y += kCaption;
    ComboZoom->setGeometry(kMargin, y, 120, kRow);
    y += kRow + kMargin;
    captions_[1]->setGeometry(kMargin, y, w - 2 * kMargin, kCaption);
    y += kCaption;
    TextInterval->setGeometry(kMargin, y, 40, kRow);
    // Runs after the interval box has moved, because the up-down control is docked to it.
    UpDownInterval.Calculate();
    // Starting 64 pixels in leaves room for the 40-pixel box and the up-down control beside it.
    LabelInterval->setGeometry(kMargin + 64, y, 40, kRow);
    y += kRow + kMargin;
    captions_[2]->setGeometry(kMargin, y, w - 2 * kMargin, kCaption);
    y += kCaption;
    ComboBoxExEffect.Move(kMargin, y, w - 2 * kMargin, 26);
    y += 26 + kMargin;
    captions_[3]->setGeometry(kMargin, y, w - 2 * kMargin, kCaption);
    y += kCaption;
    ComboEffect->setGeometry(kMargin, y, w - 2 * kMargin, kRow + 2);
    y += kRow + 2 + kMargin;
    const int inner = w - 2 * kMargin;
    FrameSound->setGeometry(kMargin, y, inner, 150);
    PanelSound.Fit(FrameSound, 3);
    const int left = kMargin;
    OptionSounds[0]->setGeometry(left + 10, y + 22, inner - 20, kRow);
    OptionSounds[1]->setGeometry(left + 10, y + 46, inner - 20, kRow);
    TextSound->setGeometry(left + 28, y + 72, inner - 28 - 10, kRow);
    CommandSound->setGeometry(left + inner - 10 - 90, y + 98, 90, 24);
    CheckSound->setGeometry(left + 10, y + 124, inner - 20, kRow);
}

void SlideshowPropertyPage::UseVisualStyles(bool themed) {
    // Exactly one of the frame and the panel is shown.
    FrameSound->setVisible(!themed);
    PanelSound.SetVisible(themed);
    // Both stay behind the controls of the group.
    FrameSound->lower();
    if (QWidget* panel = WidgetOf(PanelSound.hPanel)) panel->lower();
}

void SlideshowPropertyPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

void SlideshowPropertyPage::ShowAlbumProperties() {
    // Guards the zoom, interval and effect handlers against the values set below.
    filling_ = true;
    // A zoom of 150 shows as "150%".
    ComboZoom->setEditText(QString::number(Album.Zoom) + QLatin1Char('%'));
    TextInterval->setText(QString::number(Album.Interval));
    UpDownInterval.SetCurrent(Album.Interval);
    ComboBoxExEffect.SetListIndex(Album.Effect);
    const bool music = !Album.Music.empty();
    OptionSounds[music ? 1 : 0]->setChecked(true);
    // With no music, option 0 clears the text and Album.Music, which are already empty.
    OptionSounds_Click(music ? 1 : 0);
    TextSound->setText(QString::fromStdString(Album.Music));
    CommandSound->setEnabled(music);
    CheckSound->setChecked(Album.SoundEffects);
    ComboEffect->setCurrentIndex(LiveFilterEntry(Extra.LiveFilter));
    filling_ = false;
}

void SlideshowPropertyPage::ApplyEditMode(bool editMode) {
    ComboZoom->SetLocked(!editMode);
    TextInterval->setEnabled(editMode);
    UpDownInterval.SetEnabled(editMode);
    ComboBoxExEffect.SetEnabled(editMode);
    ComboEffect->setEnabled(editMode);
    FrameSound->setEnabled(editMode);
    PanelSound.SetEnabled(editMode);
    for (QRadioButton* option : OptionSounds) option->setEnabled(editMode);
    // The music state comes from the text shown, not from Album.Music.
    const bool music = !TextSound->text().isEmpty();
    OptionSounds[music ? 1 : 0]->setChecked(true);
    OptionSounds_Click(music ? 1 : 0);
    // Runs after OptionSounds_Click, which may have enabled the button, so that out of edit mode
    // it ends up disabled.
    CommandSound->setEnabled(editMode && music);
    CheckSound->setEnabled(editMode);
    ApplyControlColours({ComboZoom, ComboZoom->lineEdit(), TextInterval, ComboEffect});
}

void SlideshowPropertyPage::ComboZoom_Change(const QString& text) {
    // Out of edit mode the combo is locked, so a change is ignored. A nullopt from ZoomOfText
    // keeps the old zoom; "75%" gives 75.
    if (filling_ || ComboZoom->Locked()) return;
    if (const std::optional<int16_t> zoom = ZoomOfText(text.toStdString())) Album.Zoom = *zoom;
}

void SlideshowPropertyPage::TextInterval_Change(const QString& text) {
    if (filling_) return;
    // Empty text gives 0. Any 0 to 99 in the box reaches Album.Interval as typed, and leaving the
    // box puts the up-down position back.
    const int32_t seconds = text.toInt();
    Album.Interval = int16_t(seconds);
    UpDownInterval.SetCurrent(seconds);
}

void SlideshowPropertyPage::OptionSounds_Click(int index) {
    // Option 0 clears the music at once. Option 1 only enables Select, and Album.Music changes
    // only when a file is chosen.
    if (index == 0) {
        TextSound->clear();
        Album.Music.clear();
        CommandSound->setEnabled(false);
    } else {
        CommandSound->setEnabled(true);
    }
}

bool SlideshowPropertyPage::ShowFileDialog(std::string& folder, std::string& name) {
    ClassDialog dialog;
    dialog.DialogTitle(LoadResString(2010));
    dialog.InitDir(Album.Folder);
    dialog.FilterName(kMusicFilter);
    dialog.FilterNumber(1);
    dialog.Flags = kMusicFlags;
    dialog.LoadDialog(HandleOf(window()));
    // Cancel or an empty selection returns false, and only the first file chosen is used.
    if (dialog.Cancel() || dialog.ListCount() == 0) return false;
    folder = dialog.Path();
    name = dialog.List(0);
    return !name.empty();
}

void SlideshowPropertyPage::CommandSound_Click() {
    std::string folder, name;
    if (!ChooseFile(folder, name)) return;
    // The page's top-level window owns the prompts and the progress window.
    const Hwnd owner = HandleOf(window());
    bool quit = false;
    const std::optional<std::string> music = MusicOfChoice(
        Album.Folder, folder, name, DialogPrompts::OwnedBy(owner),
        [owner](const std::string& from, const std::string& to) {
            // A long copy shows its progress and may be stopped: the copy reaches the
            // album folder whole or not at all.
            ClassProgressWindow progress;
            progress.hOwnerWnd = owner;
            progress.Caption = AppTitle();
            progress.Text = LoadResString(11204);
            progress.Unit = ClassProgressWindow::CountBytes;
            progress.Cancellable = true;
            progress.Start();
            const CopyResult result =
                CopyFileWhole(from, to, [&progress](int64_t done, int64_t total) { return progress.Step(done, total); });
            // Any result other than Copied or Stopped counts as a failed copy, so the user is
            // offered Abort, Retry or Ignore.
            return result == CopyResult::Copied ? MusicCopy::Copied
                   : result == CopyResult::Stopped ? MusicCopy::Stopped
                                                   : MusicCopy::Failed;
        },
        quit);
    // Abort leaves Album.Music as it was and hands over to Events.Quit when one is set.
    if (quit) {
        if (Events.Quit) Events.Quit();
        return;
    }
    if (music) Album.Music = *music;
    // Runs even when music is nullopt, so the box shows the music that was kept.
    TextSound->setText(QString::fromStdString(Album.Music));
}

bool SlideshowPropertyPage::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the interval box puts the up-down control's position (1 to 50) into it.
    if (watched == TextInterval && event->type() == QEvent::FocusOut)
        TextInterval->setText(QString::number(UpDownInterval.Current()));
    // The event is not consumed and still reaches the box.
    return QWidget::eventFilter(watched, event);
}

} // namespace gb
