// The options window in process: settings shown and applied with "OK" only, the
// quality slider's positions, the plug-in list with its status texts, registering
// and removing plug-ins, the plug-in information window, the history and
// association actions, and the visual-style switch.
#include "app/FormMain.h"
#include "options/window/FormPlugin.h"
#include "options/window/FormProperty.h"
#include "options/window/OptionsWindowLink.h"
#include "options/window/VisualStyle.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "plugins/GeneralPlugin.h"
#include "settings/AppSettings.h"
#include "tests/common/PersonInput.h"
#include "tests/shell/ModalDriver.h"
#include "tests/slideshow/DialogEcho.h"
#include "platform/ProgramState.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace gb {
namespace {

using test::DialogEcho;
using test::WhenModal;

// Empty when the variable is unset; the plug-in tests assert that it is set before calling
// Fixture.
const std::string kFixtures = std::getenv("GB_FIXTURE_PLUGINS") ? std::getenv("GB_FIXTURE_PLUGINS") : "";

std::string Fixture(const char* name) { return kFixtures + "/" + name + ".spi"; }

// Builds the line DialogEcho records for a message box: tab-separated fields that end in a
// newline.
std::string Message(const char* text, int style) {
    return "MsgBox\tGlimmerbox\t" + std::string(text) + "\t" + std::to_string(style) + "\n";
}

class FormPropertyTest : public ::testing::Test {
protected:
    ScopedProgramState state_;
    void SetUp() override {
        Plugins.FilterTitle = "Susie プラグイン";
        // The pattern list is rebuilt after the filter title is set, and the tests repeat this
        // whenever they change Entries.
        BuildPatternList();
    }
    FormProperty::MainWindowLink History() {
        // The first callback reports whether history exists; the second clears it and counts each
        // call in trashed.
        return {[this] { return history; }, [this] {
                    history = false;
                    ++trashed;
                }};
    }
    // Each row is shown as name | path | image index, where image 0 marks a usable plug-in and 1
    // one that cannot be used.
    std::vector<std::string> Rows(FormProperty& form) {
        std::vector<std::string> rows;
        for (int i = 0; i < form.ListViewPlugin.ListItemCount(); ++i)
            rows.push_back(form.ListViewPlugin.ListItems(i, 0) + " | " + form.ListViewPlugin.ListItems(i, 1) + " | " +
                           std::to_string(form.ListViewPlugin.ListItemImage(i)));
        return rows;
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const PluginEntry& e : Plugins.Entries) paths.push_back(e.Path);
        return paths;
    }
    // Chooses `path` in the open-file dialog of "登録(&A)...".
    void Register(FormProperty& form, const std::string& path) {
        // The handler answers the open-file dialog that the Register button opens: it types the
        // path and accepts.
        WhenModal([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_TRUE(dialog);
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(path));
            static_cast<QDialog*>(dialog)->accept();
        });
        test::PressButton(form.CommandRegister);
    }

    bool history = false;
    int trashed = 0;
};

TEST_F(FormPropertyTest, TheSliderStandsForFiveQualitiesAndOtherValuesOpenAtTheFirst) {
    struct Case {
        int quality, position;
        const char* name;
        int stored;
    } cases[] = {{0, 1, "ドラフト", 10},       {10, 1, "ドラフト", 10},  {25, 2, "スタンダード", 25},
                 {50, 3, "ファイン", 50},       {60, 1, "ドラフト", 10},  {75, 4, "スーパーファイン", 75},
                 {100, 5, "フォト", 100},      {99, 1, "ドラフト", 10}};
    for (const Case& c : cases) {
        AppSettings.Quality = uint8_t(c.quality);
        // A new form for each case, so the slider reads the value just set.
        FormProperty form(History());
        EXPECT_EQ(form.SliderQuality.Current(), c.position) << c.quality;
        EXPECT_EQ(form.ToolTipsQuality.ToolText(0), c.name) << c.quality;
        EXPECT_FALSE(form.ImageQuality->pixmap().isNull());
        test::PressButton(form.CommandOK);
        EXPECT_EQ(AppSettings.Quality, c.stored) << c.quality;
    }
}

TEST_F(FormPropertyTest, SettingsChangeWithOkOnlyAndOthersHasThreeEntriesHere) {
    AppSettings.Effect = 2;
    AppSettings.v1Compatible = true;
    FormProperty form(History());
    EXPECT_EQ(form.windowTitle(), "オプション");
    ASSERT_EQ(form.ListOthers->count(), 3); // no visual styles on this platform
    EXPECT_EQ(form.ListOthers->item(2)->text(), "起動時に終了時の情報を復元する");
    // Effect 2 shows as the third sound entry.
    EXPECT_EQ(form.ComboBoxExSound.ListIndex(), 2);
    EXPECT_EQ(form.ComboBoxExSound.List(0), "カメラのシャッター音");
    const Qt::CheckState expected[] = {Qt::Unchecked, Qt::Checked, Qt::Unchecked};
    // The middle box reflects v1Compatible, which was set true above.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(form.ListOthers->item(i)->checkState(), expected[i]);

    form.ComboBoxExSound.SetListIndex(1);
    form.SliderQuality.SetCurrent(4);
    form.ListOthers->item(0)->setCheckState(Qt::Checked);
    form.ListOthers->item(1)->setCheckState(Qt::Unchecked);
    form.ListOthers->item(2)->setCheckState(Qt::Checked);
    // Cancel applies nothing, but the form keeps its controls, so the OK below still applies the
    // edits made before Cancel.
    test::PressButton(form.CommandCancel);
    EXPECT_EQ(AppSettings.Effect, 2);
    EXPECT_EQ(AppSettings.Quality, 0);
    EXPECT_TRUE(AppSettings.v1Compatible);
    EXPECT_FALSE(AppSettings.NonCreatableStream);

    test::PressButton(form.CommandOK);
    EXPECT_FALSE(form.isVisible());
    // Sound entry 1 is stored as Effect 1, slider position 4 as quality 75, and the three boxes as
    // NonCreatableStream, v1Compatible and Suspending in that order.
    EXPECT_EQ(AppSettings.Effect, 1);
    EXPECT_EQ(AppSettings.Quality, 75);
    EXPECT_TRUE(AppSettings.NonCreatableStream);
    EXPECT_FALSE(AppSettings.v1Compatible);
    EXPECT_TRUE(AppSettings.Suspending);
}

TEST_F(FormPropertyTest, PluginRowsShowTheNameOrWhyThePluginCannotBeUsed) {
    ASSERT_FALSE(kFixtures.empty());
    const std::string missing = kFixtures + "/gone.spi";
    // The three entries are a usable fixture, one that cannot be linked, and a file that does not
    // exist.
    Plugins.Entries = {{Fixture("fxA"), "", false}, {Fixture("fxMulti"), "", false}, {missing, "", false}};
    BuildPatternList();
    FormProperty form(History());
    EXPECT_EQ(Rows(form), (std::vector<std::string>{"fxA fixture | " + Fixture("fxA") + " | 0",
                                                     "<リンクできません> | " + Fixture("fxMulti") + " | 1",
                                                     "<リンクが切れています> | " + missing + " | 1"}));
    EXPECT_FALSE(form.CommandRemove->isEnabled());
    form.ListViewPlugin.SetSelIndex(2);
    // A selection enables Remove, and removing a row disables it again.
    EXPECT_TRUE(form.CommandRemove->isEnabled());
    test::PressButton(form.CommandRemove);
    EXPECT_EQ(form.ListViewPlugin.ListItemCount(), 2);
    EXPECT_FALSE(form.CommandRemove->isEnabled());
    EXPECT_EQ(Plugins.Entries.size(), 3u); // nothing changes before "OK"

    // The information window: the names, the selected one, every pattern sorted.
    form.ListViewPlugin.SetSelIndex(1);
    int shownIndex = -2;
    QStringList formats;
    QString caption;
    WhenModal([&](QWidget* modal) {
        auto* info = dynamic_cast<FormPlugin*>(modal);
        ASSERT_TRUE(info);
        caption = info->windowTitle();
        shownIndex = info->ComboTitle->currentIndex();
        for (int i = 0; i < info->ListFormat->count(); ++i) formats << info->ListFormat->item(i)->text();
        test::PressButton(info->CommandCancel);
    });
    // A double-click opens the information window on the selected row, with its patterns sorted
    // case-insensitively.
    form.ListViewPlugin_DblClick();
    EXPECT_EQ(caption, "プラグインについて");
    EXPECT_EQ(shownIndex, 1);
    QStringList sorted = formats;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(formats, sorted);
    EXPECT_TRUE(formats.contains("*.fxa"));
    EXPECT_TRUE(formats.contains("*.BMP"));

    // Removing every row and confirming empties the registry.
    while (form.ListViewPlugin.ListItemCount() > 0) form.ListViewPlugin.RemoveListItem(0);
    test::PressButton(form.CommandOK);
    EXPECT_TRUE(Plugins.Entries.empty());
    // With no plug-ins, the pattern list falls back to these five built-in patterns.
    EXPECT_EQ(Plugins.PatternList, (std::vector<std::string>{"*.BMP", "*.GIF", "*.JPG", "*.WMF", "*.EMF"}));
}

TEST_F(FormPropertyTest, ARegisteredPluginWaitsForOkAndTheSameFileIsRefused) {
    ASSERT_FALSE(kFixtures.empty());
    Plugins.Entries = {{Fixture("fxA"), "", false}};
    BuildPatternList();
    DialogEcho echo;
    {
        FormProperty form(History());
        Register(form, Fixture("fxB"));
        // 6148 is the flags value the open-file dialog was echoed with.
        EXPECT_EQ(echo.Take(), "OpenFile\tプラグインの選択\t\t6148\n");
        ASSERT_EQ(form.ListViewPlugin.ListItemCount(), 2);
        // A newly registered row shows this placeholder until OK is pressed.
        EXPECT_EQ(form.ListViewPlugin.ListItems(1, 0), "<リンクを待っています>");
        EXPECT_TRUE(form.ListViewPlugin.ListItemState(1, 4)); // drawn dimmed
        EXPECT_EQ(form.ListViewPlugin.ListItemImage(1), 0);
        Register(form, Fixture("fxB")); // once is enough
        EXPECT_EQ(echo.Take(), "OpenFile\tプラグインの選択\t\t6148\n" + Message("選択したプラグインはすでに挿入されています", MB_ICONEXCLAMATION));
        EXPECT_EQ(form.ListViewPlugin.ListItemCount(), 2);
        test::PressButton(form.CommandCancel);
    }
    // Cancel discards the fxB registration.
    EXPECT_EQ(Paths(), std::vector<std::string>{Fixture("fxA")});
    {
        FormProperty form(History());
        Register(form, Fixture("fxMulti"));
        test::PressButton(form.CommandOK);
    }
    EXPECT_EQ(Paths(), (std::vector<std::string>{Fixture("fxA"), Fixture("fxMulti")}));
    FormProperty again(History());
    // Once stored, fxMulti shows the cannot-link status, as in the row test above.
    EXPECT_EQ(again.ListViewPlugin.ListItems(1, 0), "<リンクできません>"); // it contributes no patterns
}

TEST_F(FormPropertyTest, HistoryIsClearedAtOnceAndTheAssociationReportsItsResult) {
    history = true;
    FormProperty form(History());
    // History exists, so Trash is enabled; one press clears it through the link and disables the
    // button.
    EXPECT_TRUE(form.CommandTrash->isEnabled());
    test::PressButton(form.CommandTrash);
    EXPECT_EQ(trashed, 1);
    EXPECT_FALSE(form.CommandTrash->isEnabled());
    FormProperty empty(History());
    EXPECT_FALSE(empty.CommandTrash->isEnabled());

    int registered = 0;
    // Each pass asks the question first, then reports success or failure by what RegisterDocument
    // returns.
    for (bool works : {true, false}) {
        form.RegisterDocument = [&registered, works] {
            ++registered;
            return works;
        };
        DialogEcho echo;
        test::PressButton(form.CommandAssociate);
        EXPECT_EQ(echo.Take(), Message("保存したドキュメントをアプリケーションに関連付けますか", MB_YESNO | MB_ICONQUESTION) +
                                   (works ? Message("アプリケーションへの関連付けが完了しました\\n次回からは保存した"
                                                    "ドキュメントをダブルクリックするだけでOKです", MB_ICONINFORMATION)
                                          : Message("アプリケーションへの関連付けができません", MB_ICONSTOP)));
    }
    EXPECT_EQ(registered, 2);
    // Answering the question with No leaves RegisterDocument uncalled, so the count stays at 2.
    WhenModal([](QWidget* modal) {
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->text().startsWith("いいえ")) test::PressButton(b);
    });
    test::PressButton(form.CommandAssociate);
    EXPECT_EQ(registered, 2);
}

TEST_F(FormPropertyTest, TheMainWindowOpensTheOptionsOverItsHistory) {
    FormMain main;
    InstallOptionsWindow(main);
    // 60 is not one of the five qualities, so it opens at the first position and is stored back as
    // 10.
    AppSettings.Quality = 60;
    bool trash = true;
    WhenModal([&](QWidget* modal) {
        auto* form = dynamic_cast<FormProperty*>(modal);
        ASSERT_TRUE(form);
        trash = form->CommandTrash->isEnabled();
        test::PressButton(form->CommandOK);
    });
    main.Seams.ShowOptions(main);
    EXPECT_FALSE(trash); // a new main window has no history
    EXPECT_EQ(AppSettings.Quality, 10);
}

TEST(VisualStyle, TheManifestMovesBetweenItsTwoNamesAndFailuresAreIgnored) {
    QTemporaryDir dir;
    const std::string oldProgram = ProgramFolder();
    SetProgramFolder(dir.path().toStdString());
    const auto make = [](const std::string& path) {
        QFile f(QString::fromStdString(path));
        f.open(QIODevice::WriteOnly);
    };
    // A test folder holds no manifest at the start, so the style reads as off.
    EXPECT_FALSE(CanUseVisualStyles());
    EXPECT_EQ(ActiveManifestPath().substr(0, dir.path().size()), dir.path().toStdString());
    EXPECT_FALSE(IsVisualStyleOn());
    EXPECT_TRUE(SetVisualStyle(true)); // nothing parked: nothing happens
    EXPECT_FALSE(IsVisualStyleOn());
    make(ParkedManifestPath());
    EXPECT_TRUE(SetVisualStyle(true));
    EXPECT_TRUE(IsVisualStyleOn());
    // Switching on moves the parked manifest to the active name, so the parked file is gone.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ParkedManifestPath())));
    make(ParkedManifestPath()); // the other name taken: the switch does nothing
    EXPECT_TRUE(SetVisualStyle(false));
    EXPECT_TRUE(IsVisualStyleOn());
    QFile::remove(QString::fromStdString(ParkedManifestPath()));
    EXPECT_TRUE(SetVisualStyle(false));
    EXPECT_FALSE(IsVisualStyleOn());
    // Switching off moves the active manifest back to its parked name.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(ParkedManifestPath())));
    SetProgramFolder(oldProgram);
}

TEST(FormPlugin, IndexZeroSelectsNoName) {
    FormPlugin window;
    WhenModal([](QWidget* modal) { test::PressButton(static_cast<FormPlugin*>(modal)->CommandCancel); });
    // Index 0 selects no name, leaving the combo at -1, and patterns are sorted
    // case-insensitively, so "*.A" comes first.
    window.Dialog(nullptr, {"一", "二"}, 0, {"*.b", "*.A", "*.c"});
    EXPECT_EQ(window.ComboTitle->count(), 2);
    EXPECT_EQ(window.ComboTitle->currentIndex(), -1);
    EXPECT_EQ(window.ListFormat->item(0)->text(), "*.A");
    EXPECT_EQ(window.ListFormat->item(2)->text(), "*.c");
    EXPECT_FALSE(window.isVisible());
    WhenModal([](QWidget* modal) { test::PressButton(static_cast<FormPlugin*>(modal)->CommandCancel); });
    // An index beyond the list also selects no name.
    window.Dialog(nullptr, {"一", "二"}, 3, {});
    EXPECT_EQ(window.ComboTitle->currentIndex(), -1);
}

} // namespace
} // namespace gb
