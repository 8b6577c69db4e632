// ClassDialog on Qt's file dialog: the members going into the dialog (flags, filters,
// default extension, initial folder and name) and the chosen folder and names coming out.
#include "platform/ErrorRecord.h"
#include "shell/dialogs/ClassDialog.h"
#include "tests/shell/ModalDriver.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace gb {
namespace {

using test::WhenModal;

// Fixture that gives each test a fresh temporary folder with three empty files, two with an
// extension and one without, so that dialogs requiring an existing file can be confirmed with
// those names.
class ClassDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a valid temporary folder every path below would point nowhere, so the test stops
        // here.
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"a.jpg", "b.jpg", "c"}) {
            QFile f(dir_.filePath(name));
            // Opening for writing creates the file empty, and the QFile closes it when it goes out
            // of scope at the end of each pass.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    // The folder is returned as std::string because that is the form InitDir takes and Path
    // returns.
    std::string Dir() const { return dir_.path().toStdString(); }

    // Types `name` into the file-name box and confirms, as a user does.
    static void TypeAndAccept(QWidget* modal, const QString& name) {
        // The modal hook passes a plain QWidget, so the cast yields null for any other kind of
        // dialog and the assertion then ends the helper.
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        // This relies on Qt's widget-based file dialog, whose file-name box has this object name.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
        static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept checks the name
    }

    // The folder and its files are removed when the fixture is destroyed after each test.
    QTemporaryDir dir_;
};

// Each case opens the dialog once, reads how Qt was set up, and then rejects it, so every call
// returns as a cancel.
TEST_F(ClassDialogTest, FlagsChooseHowTheDialogAccepts) {
    struct Case {
        uint32_t flags;
        bool save;
        QFileDialog::FileMode mode;
        bool confirmOverwrite;
    } cases[] = {
        {6156, false, QFileDialog::ExistingFile, true},
        {0, false, QFileDialog::AnyFile, true},
        {OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, false, QFileDialog::ExistingFiles, true},
        {OFN_OVERWRITEPROMPT, true, QFileDialog::AnyFile, true},
        {0, true, QFileDialog::AnyFile, false},
    };
    for (const Case& c : cases) {
        ClassDialog dialog;
        dialog.Flags = c.flags;
        // These are filled in inside the callback, which runs while LoadDialog or SaveDialog is
        // blocked in the dialog.
        QFileDialog::FileMode mode{};
        bool confirm = false, acceptSave = false;
        WhenModal([&](QWidget* modal) {
            auto* fd = qobject_cast<QFileDialog*>(modal);
            mode = fd->fileMode();
            // The option is read inverted, so true means Qt asks before replacing a file.
            confirm = !fd->testOption(QFileDialog::DontConfirmOverwrite);
            acceptSave = fd->acceptMode() == QFileDialog::AcceptSave;
            fd->reject();
        });
        // The ternary is used only for its call, and the outcome is read through Cancel.
        c.save ? dialog.SaveDialog() : dialog.LoadDialog();
        EXPECT_EQ(mode, c.mode) << c.flags;
        EXPECT_EQ(acceptSave, c.save) << c.flags;
        // Overwrite confirmation matters only when saving, so the load cases' confirmOverwrite is
        // not checked.
        if (c.save) {
            EXPECT_EQ(confirm, c.confirmOverwrite) << c.flags;
        }
        // A dialog rejected in the callback must report a cancel in every case.
        EXPECT_TRUE(dialog.Cancel());
    }
}

// Descriptions and patterns alternate, separated by "|", and a semicolon inside a pattern becomes
// a space in Qt's "Description (patterns)" form. FilterNumber counts from 1, so 2 selects "B".
TEST_F(ClassDialogTest, OpensAtTheNumberedFilterTheFolderAndTheName) {
    ClassDialog dialog;
    dialog.FilterName("A|*.a|B|*.b;*.bb");
    dialog.FilterNumber(2);
    dialog.InitDir(Dir());
    // Caption supplies the initial file name, not the window title, which DialogTitle sets.
    dialog.Caption("b.jpg");
    dialog.DialogTitle("ﾐｭｰｼﾞｯｸの選択");
    QStringList filters;
    QString selected, title, directory, name;
    WhenModal([&](QWidget* modal) {
        auto* fd = qobject_cast<QFileDialog*>(modal);
        filters = fd->nameFilters();
        selected = fd->selectedNameFilter();
        title = fd->windowTitle();
        directory = fd->directory().absolutePath();
        // The initial name is read straight from the name box, as the user would see it.
        name = fd->findChild<QLineEdit*>("fileNameEdit")->text();
        fd->reject();
    });
    dialog.LoadDialog();
    EXPECT_EQ(filters, (QStringList{"A (*.a)", "B (*.b *.bb)"}));
    EXPECT_EQ(selected, "B"); // shown by its description only
    EXPECT_EQ(title, "ﾐｭｰｼﾞｯｸの選択");
    // The absolute folder must equal the temporary folder given to InitDir.
    EXPECT_EQ(directory, dir_.path());
    EXPECT_EQ(name, "b.jpg");
}

// All three spellings must give "notes.txt": "txt" as given, and ".txt" and ",txt" with their
// first character removed.
TEST_F(ClassDialogTest, ALeadingStopOrCommaOfTheDefaultExtensionIsDropped) {
    for (const char* ext : {"txt", ".txt", ",txt"}) {
        ClassDialog dialog;
        dialog.InitDir(Dir());
        dialog.DefaultExt(ext);
        // The name is typed without an extension, so ".txt" in the result can only come from
        // DefaultExt.
        WhenModal([](QWidget* modal) { TypeAndAccept(modal, "notes"); });
        dialog.SaveDialog();
        ASSERT_FALSE(dialog.Cancel()) << ext;
        // List(0) holds the bare name, without the folder.
        EXPECT_EQ(dialog.List(0), "notes.txt") << ext;
    }
}

// One dialog object is reused for four opens, to show how the list carries over from one to the
// next.
TEST_F(ClassDialogTest, GivesTheFolderAndTheNamesOfTheChosenFiles) {
    ClassDialog dialog;
    // Multiselect lets the name box take several quoted names, and the existence flag requires
    // them to be files in the fixture's folder.
    dialog.Flags = OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
    dialog.InitDir(Dir());
    WhenModal([](QWidget* modal) { TypeAndAccept(modal, "a.jpg"); });
    dialog.LoadDialog();
    ASSERT_FALSE(dialog.Cancel());
    EXPECT_EQ(dialog.Path(), Dir());
    EXPECT_EQ(dialog.ListCount(), 1);
    EXPECT_EQ(dialog.List(0), "a.jpg");

    // Two quoted names separated by a space are how Qt's name box takes several files.
    WhenModal([](QWidget* modal) { TypeAndAccept(modal, "\"b.jpg\" \"c\""); });
    dialog.LoadDialog();
    ASSERT_FALSE(dialog.Cancel());
    EXPECT_EQ(dialog.Path(), Dir());
    ASSERT_EQ(dialog.ListCount(), 3); // a multiple selection is added to the list
    EXPECT_EQ(dialog.List(0), "a.jpg");
    EXPECT_EQ(dialog.List(1), "b.jpg");
    EXPECT_EQ(dialog.List(2), "c");
    // An index past the end gives an empty string.
    EXPECT_EQ(dialog.List(3), "");

    // Cancelling keeps the last choice.
    WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    // After a cancel, Path and the list still hold the last confirmed choice.
    dialog.LoadDialog();
    EXPECT_TRUE(dialog.Cancel());
    EXPECT_EQ(dialog.Path(), Dir());
    EXPECT_EQ(dialog.ListCount(), 3);

    // A single file starts a new list.
    WhenModal([](QWidget* modal) { TypeAndAccept(modal, "b.jpg"); });
    // After a multiple selection, a single chosen file replaces the list instead of adding to it.
    dialog.LoadDialog();
    ASSERT_EQ(dialog.ListCount(), 1);
    EXPECT_EQ(dialog.List(0), "b.jpg");
}

// A file directly in "/" splits into an empty folder and the bare name, so Path never ends in a
// separator.
TEST_F(ClassDialogTest, AFileInTheRootHasAnEmptyFolder) {
    ClassDialog dialog;
    // An absolute name typed in the box overrides the dialog's current folder, so no InitDir is
    // needed.
    WhenModal([](QWidget* modal) { TypeAndAccept(modal, "/glimmerbox-test-new.txt"); });
    dialog.SaveDialog();
    ASSERT_FALSE(dialog.Cancel());
    EXPECT_EQ(dialog.Path(), "");
    EXPECT_EQ(dialog.List(0), "glimmerbox-test-new.txt");
}

// 256 characters is the longest initial name accepted. One more is rejected with an error before
// any dialog appears.
TEST_F(ClassDialogTest, AFileNameOfMoreThan256CharactersIsRefusedBeforeTheDialog) {
    ClassDialog dialog;
    dialog.Caption(std::string(256, 'x'));
    // At the limit the dialog does open, so a hook must reject it.
    WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    dialog.LoadDialog();
    EXPECT_TRUE(dialog.Cancel());

    // The error is cleared so that the number checked below can only come from the second call.
    Err().Clear();
    dialog.Caption(std::string(257, 'x'));
    // The guard records whether any modal dialog is shown while it lives.
    test::ModalGuard guard;
    dialog.LoadDialog();
    EXPECT_FALSE(guard.Shown());
    EXPECT_EQ(Err().Number, kInvalidArgumentError);
    // A refused call also reports as cancelled.
    EXPECT_TRUE(dialog.Cancel());
}

} // namespace
} // namespace gb
