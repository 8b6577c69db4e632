/*
 * Builds and runs the options dialog: five group boxes for sound effect, thumbnail quality,
 * plug-ins, other switches and maintenance. The constructor must run BuildControls, LoadControls
 * and ShowOptions in that order: the first makes the Qt widgets and groups, the second creates the
 * wrapped native controls inside those groups, the third copies AppSettings and Plugins into all
 * of them. Edits stay in the controls until OK, which hides the dialog and writes them back
 * through ApplyOptions; Cancel only hides. The visual-style switch and the maintenance buttons act
 * at once.
 */
#include "FormProperty.h"

#include "FormPlugin.h"
#include "VisualStyle.h"
#include "app/GeneralMain.h"
#include "options/DocumentAssociation.h"
#include "platform/Desktop.h"
#include "platform/DirectorySearch.h"
#include "plugins/GeneralPlugin.h"
#include "resources/StringTable.h"
#include "settings/AppSettings.h"
#include "shell/CompanionLibraries.h"
#include "shell/GeneralWin32ExAPI.h"
#include "shell/dialogs/ClassDialog.h"
#include "shell/services/ClassHelp.h"

#include <QEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWhatsThis>
#include <algorithm>
#include <cerrno>
#include <map>

namespace gb {
namespace {

// String resource ids read through LoadResString; kSoundNames starts the three consecutive sound
// names.
enum : int { kSoundNames = 5001, kCannotLink = 5004, kLinkBroken = 5005, kLinkWaiting = 5006, kChoosePlugin = 5007 };
enum : int { kAskAssociate = 10002, kAssociated = 10003, kNotAssociated = 10004, kPluginTwice = 10020 };
enum : int { kQualityNames = 500 };
// Image indexes in ImagesPlugin follow the order of its Add calls: 0 for a usable plug-in, 1 for
// one that is not.
enum : int32_t { kUsableImage = 0, kUnusableImage = 1, kCutState = 4 };
// The help topics of the groups: sound effect, quality, plug-ins, others, maintenance.
constexpr int32_t kHelpTopics[] = {801, 802, 803, 804, 805};
// Slider positions 1 to 5 index this table.
constexpr uint8_t kQualities[] = {10, 25, 50, 75, 100};
// The open-file flags for a plug-in: the file and its path must exist, no read-only box.
constexpr uint32_t kPluginFileFlags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;

// Loads from the Qt resource prefix ":/options/"; an absent name gives a null image.
QImage Picture(const char* name) { return QImage(QString(":/options/") + name); }

} // namespace

// In What's-This mode a click on a group, or on a control inside it that has no
// help of its own, pops up the group's help topic.
class FormProperty::HelpTopics : public QObject {
public:
    explicit HelpTopics(FormProperty& form) : form_(form) {}
    void Watch(QWidget* group, int32_t topic) {
        topics_[group] = topic;
        group->installEventFilter(this);
    }

protected:
    // QueryWhatsThis is accepted so Qt treats the group as having help; only the WhatsThis event
    // pops the topic, in a help window owned by the form. Returning true keeps the event from
    // going further.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::QueryWhatsThis && event->type() != QEvent::WhatsThis) return false;
        auto it = topics_.find(watched);
        if (it == topics_.end()) return false;
        if (event->type() == QEvent::WhatsThis) {
            ClassHelp help;
            help.hOwnerWnd = HandleOf(&form_);
            help.Path = HelpFile;
            help.PopupHelp(it->second);
        }
        event->accept();
        return true;
    }

private:
    FormProperty& form_;
    std::map<QObject*, int32_t> topics_;
};

// helpTopics_ is made in the initializer list because BuildControls registers each group with it;
// LoadControls then needs the groups as parents, and ShowOptions needs every control created.
FormProperty::FormProperty(MainWindowLink link, QWidget* owner)
    : QDialog(owner), RegisterDocument(RegisterDocumentType), link_(std::move(link)),
      helpTopics_(std::make_unique<HelpTopics>(*this)) {
    setWindowTitle("オプション");
    setFont(QFont(QString::fromStdString(MapFontName("MS UI Gothic")), 9));
    BuildControls();
    LoadControls();
    ShowOptions();
}

FormProperty::~FormProperty() {
    // Accelerators are switched off and Behavior detached before the controls it orders go; each
    // control is destroyed before the image list or tool tip docked into it.
    Behavior.SetAccelerator(false);
    Behavior.Detach();
    ListViewPlugin.Destroy();
    ImagesPlugin.Destroy();
    SliderQuality.Destroy();
    ToolTipsQuality.Destroy();
    ComboBoxExSound.Destroy();
    ImagesSound.Destroy();
}

void FormProperty::BuildControls() {
    resize(584, 424);
    const char* const titles[] = {"効果音(&E)", "サムネイル画質(&Q)", "プラグイン(&P)", "その他(&O)", "メンテナンス(&M)"};
    // Index i of titles, places and kHelpTopics describes the same group; the wrapped controls
    // later find their group by these indexes.
    const QRect places[] = {{8, 8, 260, 60}, {8, 76, 260, 78}, {276, 8, 300, 362}, {8, 162, 260, 116}, {8, 286, 260, 84}};
    for (int i = 0; i < 5; ++i) {
        groups_[i] = new QGroupBox(titles[i], this);
        groups_[i]->setGeometry(places[i]);
        helpTopics_->Watch(groups_[i], kHelpTopics[i]);
    }
    QGroupBox* quality = groups_[1];
    ImageQuality = new QLabel(quality);
    ImageQuality->setGeometry(10, 26, 32, 32);
    auto* low = new QLabel("低い", quality);
    low->setGeometry(50, 34, 30, 18);
    auto* high = new QLabel("高い", quality);
    high->setGeometry(222, 34, 30, 18);

    QGroupBox* plugins = groups_[2];
    auto* logo = new QLabel(plugins);
    logo->setPixmap(QPixmap::fromImage(Picture("logo.png")));
    logo->setGeometry(12, 24, 24, 24);
    const QFont tahoma(QString::fromStdString(MapFontName("Tahoma")), 8);
    auto* powered = new QLabel("powered by", plugins);
    powered->setFont(tahoma);
    powered->setGeometry(42, 20, 200, 14);
    auto* susie = new QLabel("Susie Plug-in", plugins);
    susie->setFont(QFont(tahoma.family(), 10, QFont::Bold));
    susie->setGeometry(42, 34, 200, 18);
    CommandRegister = new QPushButton("登録(&A)...", plugins);
    CommandRegister->setGeometry(12, 324, 132, 28);
    CommandRemove = new QPushButton("解除(&R)", plugins);
    CommandRemove->setGeometry(156, 324, 132, 28);

    ListOthers = new QListWidget(groups_[3]);
    ListOthers->setGeometry(10, 22, 240, 84);
    const char* const others[] = {"アルバムに関する情報を保存しない", "お気に入りから選択しない",
                                  "起動時に終了時の情報を復元する", "テーマとビジュアル スタイル <再起動が必要>"};
    // The rows are addressed by position: ShowOptions fills the first three in this order, and the
    // fourth is the visual-style switch.
    for (const char* text : others) {
        auto* item = new QListWidgetItem(text, ListOthers);
        // Checkable rows make a click fire itemChanged; so does any setCheckState from code, which
        // is why code that sets checks blocks the list's signals.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }

    CommandTrash = new QPushButton("履歴のクリア(&C)", groups_[4]);
    CommandTrash->setGeometry(10, 22, 240, 26);
    CommandAssociate = new QPushButton("ドキュメントの関連付け(&F)...", groups_[4]);
    CommandAssociate->setGeometry(10, 52, 240, 26);

    CommandHelp = new QPushButton("ヘルプ(&H)", this);
    CommandHelp->setGeometry(8, 382, 100, 30);
    CommandOK = new QPushButton("OK", this);
    CommandOK->setGeometry(368, 382, 100, 30);
    CommandOK->setDefault(true);
    CommandCancel = new QPushButton("キャンセル", this);
    CommandCancel->setGeometry(476, 382, 100, 30);

    connect(CommandRegister, &QPushButton::clicked, this, [this] { CommandRegister_Click(); });
    connect(CommandRemove, &QPushButton::clicked, this, [this] { CommandRemove_Click(); });
    connect(ListOthers, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        ListOthers_ItemCheck(ListOthers->row(item));
    });
    connect(CommandTrash, &QPushButton::clicked, this, [this] { CommandTrash_Click(); });
    connect(CommandAssociate, &QPushButton::clicked, this, [this] { CommandAssociate_Click(); });
    connect(CommandHelp, &QPushButton::clicked, this, [this] { CommandHelp_Click(); });
    connect(CommandOK, &QPushButton::clicked, this, [this] { CommandOK_Click(); });
    connect(CommandCancel, &QPushButton::clicked, this, [this] { CommandCancel_Click(); });
}

void FormProperty::LoadControls() {
    // The sound-effect list.
    ImagesSound.UseMask = true;
    ImagesSound.MaskColor = 0xFF00FF;
    ImagesSound.Create();
    ImagesSound.Add(Picture("sound501.png"));
    ComboBoxExSound.Style = 2;
    ComboBoxExSound.FloatingListBoxLength = 120;
    ComboBoxExSound.Create(HandleOf(groups_[0]), 0);
    ComboBoxExSound.DockingImageList(&ImagesSound);
    ComboBoxExSound.Move(10, 24, 240, 26);
    // Resource ids 5001 to 5003, all with image 0; the item index is what AppSettings.Effect
    // stores.
    for (int i = 0; i < 3; ++i) ComboBoxExSound.AddItem(LoadResString(kSoundNames + i), 0);
    ComboBoxExSound.SetFocus();

    // The quality slider with its tool tip.
    ToolTipsQuality.Create(HandleOf(this), 0);
    ToolTipsQuality.Margin(2, 2);
    // One tool, index 0, whose text SliderQuality_Scroll sets to the name of the current quality.
    ToolTipsQuality.Add("", 0);
    SliderQuality.ToolTips = true;
    SliderQuality.HelpContextID = kHelpTopics[1];
    SliderQuality.Create(HandleOf(groups_[1]), 0);
    // Five positions with steps of one, matching kQualities.
    SliderQuality.SetMin(1);
    SliderQuality.SetMax(5);
    SliderQuality.SetSmallChange(1);
    SliderQuality.SetLargeChange(1);
    SliderQuality.Move(80, 24, 140, 36);
    SliderQuality.DockingToolTips(&ToolTipsQuality);
    SliderQuality.Events.Scroll = [this] { SliderQuality_Scroll(); };

    // The plug-in list.
    ImagesPlugin.UseMask = true;
    ImagesPlugin.MaskColor = 0xFF00FF;
    ImagesPlugin.Create();
    ImagesPlugin.Add(Picture("plugin502.png"));
    ImagesPlugin.Add(Picture("plugin503.png"));
    ListViewPlugin.SetStyle(1);
    ListViewPlugin.MultiSelect = false;
    ListViewPlugin.LabelEdit = false;
    ListViewPlugin.Sort = 0;
    ListViewPlugin.HideSelection = true; // the selection stays visible
    ListViewPlugin.HelpContextID = kHelpTopics[2];
    ListViewPlugin.Create(HandleOf(groups_[2]), 0);
    ListViewPlugin.DockingImageList(1, &ImagesPlugin);
    ListViewPlugin.Move(12, 58, 276, 258);
    ListViewPlugin.AddColumnHeader(0, 100, "タイトル");
    ListViewPlugin.AddColumnHeader(0, 200, "場所");
    // The item indexes are ignored; any change only refreshes the Remove button.
    ListViewPlugin.Events.ItemChange = [this](int32_t, int32_t) { ListViewPlugin_ItemChange(); };
    ListViewPlugin.Events.DblClick = [this] { ListViewPlugin_DblClick(); };

    Behavior.Attach(this);
    Behavior.TabOrder(&ComboBoxExSound, 1);
    Behavior.TabOrder(&SliderQuality, 2);
    Behavior.TabOrder(&ListViewPlugin, 5);
    Behavior.SetAccelerator(true);

    // Without visual-style support the fourth row is removed; takeItem hands the item over, so it
    // is deleted here, and ListOthers_ItemCheck checks the row count before touching it.
    if (CanUseVisualStyles()) {
        // Blocked so that showing the current state does not call SetVisualStyle.
        const QSignalBlocker quiet(ListOthers);
        ListOthers->item(VisualStyles)->setCheckState(IsVisualStyleOn() ? Qt::Checked : Qt::Unchecked);
    } else {
        delete ListOthers->takeItem(VisualStyles);
    }
}

// Out-of-range positions are pulled in first: 0 gives 10, 9 gives 100, and 3 gives 50.
uint8_t FormProperty::QualityOfPosition(int position) { return kQualities[std::clamp(position, 1, 5) - 1]; }

int FormProperty::PositionOfQuality(int quality) {
    // Anything up to 10 maps to 1, an exact table value to its position (75 gives 4), and any
    // other value such as 60 falls back to 1.
    if (quality <= kQualities[0]) return 1;
    for (int k = 2; k <= 5; ++k)
        if (quality == kQualities[k - 1]) return k;
    return 1;
}

void FormProperty::AddPluginRow(const std::string& text, int image, const std::string& path) {
    // The new row is the last, and its column 1 holds the path, which CommandRegister_Click and
    // ApplyOptions read back.
    ListViewPlugin.AddListItem(text, image);
    ListViewPlugin.SetListItems(ListViewPlugin.ListItemCount() - 1, 1, path);
}

void FormProperty::ShowOptions() {
    // showing_ keeps ListViewPlugin_ItemChange from touching the Remove button while the rows are
    // rebuilt; the one call after the fill sets it.
    showing_ = true;
    ComboBoxExSound.SetListIndex(AppSettings.Effect);
    SliderQuality.SetCurrent(PositionOfQuality(AppSettings.Quality));
    // Called directly so the picture and tool tip match the position taken from the settings.
    SliderQuality_Scroll();
    {
        const QSignalBlocker quiet(ListOthers);
        const bool flags[] = {AppSettings.NonCreatableStream, AppSettings.v1Compatible, AppSettings.Suspending};
        for (int i = 0; i < 3; ++i) ListOthers->item(i)->setCheckState(flags[i] ? Qt::Checked : Qt::Unchecked);
    }
    // Enabled only when the link supplies CanTrashRecents and it answers true; the same test runs
    // again after each clearing.
    CommandTrash->setEnabled(link_.CanTrashRecents && link_.CanTrashRecents());
    ListViewPlugin.ClearListItems();
    for (const PluginEntry& entry : Plugins.Entries) {
        if (entry.Usable) AddPluginRow(entry.Name, kUsableImage, entry.Path);
        else AddPluginRow(LoadResString(PathExists(entry.Path) ? kCannotLink : kLinkBroken), kUnusableImage, entry.Path);
    }
    showing_ = false;
    ListViewPlugin_ItemChange();
}

void FormProperty::SliderQuality_Scroll() {
    const int k = SliderQuality.Current();
    ImageQuality->setPixmap(QPixmap::fromImage(Picture(("quality500" + std::to_string(k) + ".png").c_str())));
    ToolTipsQuality.ToolTipText(0, LoadResString(kQualityNames + k));
}

void FormProperty::CommandRegister_Click() {
    ClassDialog dialog;
    dialog.DialogTitle(LoadResString(kChoosePlugin));
    dialog.FilterName(Plugins.FilterTitle + "|" + Plugins.FilterPattern);
    dialog.FilterNumber(1);
    dialog.Flags = kPluginFileFlags;
    dialog.LoadDialog(HandleOf(this));
    // Cancelling, or confirming with no file, adds nothing.
    if (dialog.Cancel() || dialog.ListCount() == 0) return;
    // Only the first chosen file is registered.
    const std::string path = dialog.Path() + "/" + dialog.List(0);
    for (int row = 0; row < ListViewPlugin.ListItemCount(); ++row) {
        // Compares the new path with each row's column 1, so a plug-in already listed, registered
        // or pending, is refused with message 10020.
        if (MatchesPattern(ListViewPlugin.ListItems(row, 1), path)) {
            MsgBox(HandleOf(this), LoadResString(kPluginTwice), AppTitle(), MB_ICONEXCLAMATION);
            return;
        }
    }
    // The row only holds the path until OK; ApplyOptions turns the rows into Plugins.Entries.
    AddPluginRow(LoadResString(kLinkWaiting), kUsableImage, path);
    ListViewPlugin.SetListItemState(ListViewPlugin.ListItemCount() - 1, kCutState, true);
    ListViewPlugin_ItemChange();
}

void FormProperty::CommandRemove_Click() {
    const int row = ListViewPlugin.SelIndex();
    if (row < 0) return;
    ListViewPlugin.RemoveListItem(row);
    // No other row takes the selection, so that a second press removes nothing.
    ListViewPlugin.SetSelIndex(-1);
    ListViewPlugin_ItemChange();
}

void FormProperty::ListViewPlugin_ItemChange() {
    if (showing_) return;
    CommandRemove->setEnabled(ListViewPlugin.SelCount() > 0);
}

void FormProperty::ListViewPlugin_DblClick() {
    std::vector<std::string> names;
    for (const PluginEntry& entry : Plugins.Entries) names.push_back(entry.Name);
    // The window's index is 1-based: row r gives r + 1, and no selection gives 0, which selects no
    // title.
    const int selected = ListViewPlugin.SelIndex();
    FormPlugin window(this);
    window.Dialog(this, names, selected < 0 ? 0 : selected + 1, Plugins.PatternList);
}

void FormProperty::ListOthers_ItemCheck(int index) {
    // The visual styles switch at once; the other entries wait for "OK".
    if (index != VisualStyles || ListOthers->count() <= VisualStyles) return;
    QListWidgetItem* item = ListOthers->item(VisualStyles);
    const bool on = item->checkState() == Qt::Checked;
    if (SetVisualStyle(on)) return;
    // errno is saved at once, before LoadResString or the message box can change it.
    const int error = errno;
    // The message names the active manifest path when switching on and the parked one when
    // switching off, together with the error's text.
    MsgBox(HandleOf(this), LoadResString(11007, {on ? ActiveManifestPath() : ParkedManifestPath(), FileErrorText(error)}),
           AppTitle(), MB_ICONEXCLAMATION);
    // The check shows what is on the disk.
    QSignalBlocker quiet(ListOthers);
    item->setCheckState(IsVisualStyleOn() ? Qt::Checked : Qt::Unchecked);
}

void FormProperty::CommandTrash_Click() {
    if (link_.TrashRecents) link_.TrashRecents();
    CommandTrash->setEnabled(link_.CanTrashRecents && link_.CanTrashRecents());
}

void FormProperty::CommandAssociate_Click() {
    if (MsgBox(HandleOf(this), LoadResString(kAskAssociate), AppTitle(), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // An empty RegisterDocument counts as failure.
    if (RegisterDocument && RegisterDocument()) MsgBox(HandleOf(this), LoadResString(kAssociated), AppTitle(), MB_ICONINFORMATION);
    else MsgBox(HandleOf(this), LoadResString(kNotAssociated), AppTitle(), MB_ICONSTOP);
}

// Qt's What's-This mode turns the next click into a help request, which HelpTopics answers for the
// groups.
void FormProperty::CommandHelp_Click() { QWhatsThis::enterWhatsThisMode(); }

void FormProperty::CommandOK_Click() {
    hide();
    ApplyOptions();
}

void FormProperty::CommandCancel_Click() { hide(); }

void FormProperty::ApplyOptions() {
    // No selection (-1) stores 0.
    AppSettings.Effect = uint8_t(std::max(0, ComboBoxExSound.ListIndex()));
    AppSettings.Quality = QualityOfPosition(SliderQuality.Current());
    AppSettings.NonCreatableStream = ListOthers->item(NoAlbumStream)->checkState() == Qt::Checked;
    AppSettings.v1Compatible = ListOthers->item(NoLibraryChoice)->checkState() == Qt::Checked;
    AppSettings.Suspending = ListOthers->item(RestoreOnStart)->checkState() == Qt::Checked;
    // Plug-in entries are rebuilt from the rows' paths alone, each with an empty name and not
    // usable; removed rows simply drop out.
    Plugins.Entries.clear();
    for (int row = 0; row < ListViewPlugin.ListItemCount(); ++row)
        Plugins.Entries.push_back({ListViewPlugin.ListItems(row, 1), "", false});
    BuildPatternList();
}

} // namespace gb
