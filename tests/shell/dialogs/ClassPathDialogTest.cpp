// ClassPathDialog: the folder browser opens at a folder, gives the chosen one without
// a trailing "/", and an empty path when cancelled.
#include "shell/dialogs/ClassPathDialog.h"
#include "shell/dialogs/FolderBrowser.h"
#include "tests/shell/ModalDriver.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace gb {
namespace {

using test::WhenModal;

// Three choices are tested: the folder, the same folder with a trailing slash, and the root. The
// slash is stripped from the second, while the root keeps its only "/".
TEST(ClassPathDialogTest, GivesTheChosenFolderWithoutATrailingSlash) {
    QTemporaryDir dir;
    // The non-ASCII folder name checks that the path survives the conversions between QString and
    // std::string.
    ASSERT_TRUE(QDir(dir.path()).mkdir("アルバム"));
    const QString album = dir.filePath("アルバム");
    struct Case {
        QString choose;
        std::string expected;
    } cases[] = {{album, album.toStdString()}, {album + "/", album.toStdString()}, {"/", "/"}};
    for (const Case& c : cases) {
        ClassPathDialog dialog;
        // The caption is two lines joined by a newline, and the browser's label must show it
        // unchanged.
        dialog.Caption = "お気に入りにｱﾙﾊﾞﾑへのｼｮｰﾄｶｯﾄを挿入します\n場所を選択してください...";
        QString label;
        WhenModal([&](QWidget* modal) {
            auto* browser = dynamic_cast<FolderBrowser*>(modal);
            ASSERT_TRUE(browser);
            // findChild returns the first QLabel, so the test assumes the caption is that label.
            label = browser->findChild<QLabel*>()->text();
            browser->SelectFolder(c.choose);
            browser->accept();
        });
        // Dialog returns true when the browser is accepted.
        EXPECT_TRUE(dialog.Dialog());
        EXPECT_EQ(dialog.Path, c.expected);
        EXPECT_EQ(label.toStdString(), dialog.Caption);
    }
}

// A Path set before opening is where the browser starts. A cancel clears Path, so the second open
// starts from the home folder.
TEST(ClassPathDialogTest, OpensAtTheLastFolderAndCancelEmptiesThePath) {
    QTemporaryDir dir;
    ClassPathDialog dialog;
    dialog.Path = dir.path().toStdString();
    QString shown;
    WhenModal([&](QWidget* modal) {
        auto* browser = dynamic_cast<FolderBrowser*>(modal);
        shown = browser->SelectedFolder();
        browser->reject();
    });
    EXPECT_FALSE(dialog.Dialog());
    EXPECT_EQ(shown, dir.path());
    // The cancel empties Path rather than keeping the folder the browser opened at.
    EXPECT_EQ(dialog.Path, "");

    WhenModal([&](QWidget* modal) {
        shown = dynamic_cast<FolderBrowser*>(modal)->SelectedFolder();
        qobject_cast<QDialog*>(modal)->reject();
    });
    // Path is empty after the cancel above, which is why this open starts at the home folder.
    dialog.Dialog();
    EXPECT_EQ(shown, QDir::homePath()); // with no folder given, the home folder
}

// RootPath is an item id list built from a folder. The id 0 maps back to "/".
TEST(ClassPathDialogTest, TheRootFolderBoundsTheTree) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("root/inner"));
    const QString root = dir.filePath("root");
    ClassPathDialog dialog;
    dialog.RootPath = FolderItemIdList(root.toStdString());
    EXPECT_NE(dialog.RootPath, 0);
    EXPECT_EQ(FolderItemIdList(root.toStdString() + "/"), dialog.RootPath); // the same folder, the same list
    EXPECT_EQ(FolderOfItemIdList(dialog.RootPath), root.toStdString());
    EXPECT_EQ(FolderOfItemIdList(0), "/");
    dialog.Path = dir.path().toStdString(); // outside the root: the browser opens at the root
    QString shownRoot, opened;
    WhenModal([&](QWidget* modal) {
        auto* browser = dynamic_cast<FolderBrowser*>(modal);
        shownRoot = browser->RootFolder();
        opened = browser->SelectedFolder();
        // A folder inside the root is allowed and comes back as a full path, not one relative to
        // the root.
        browser->SelectFolder(root + "/inner");
        browser->accept();
    });
    EXPECT_TRUE(dialog.Dialog());
    EXPECT_EQ(shownRoot, root);
    EXPECT_EQ(opened, root);
    EXPECT_EQ(dialog.Path, (root + "/inner").toStdString());
}

// Three levels of 100 characters under the temporary folder make a path far over 255 characters.
TEST(ClassPathDialogTest, AFolderPathLongerThan255CharactersCannotBeChosen) {
    QTemporaryDir dir;
    const QString name(100, QChar('x'));
    const QString deep = dir.path() + "/" + name + "/" + name + "/" + name;
    ASSERT_TRUE(QDir().mkpath(deep));
    ClassPathDialog dialog;
    bool okEnabled = true;
    WhenModal([&](QWidget* modal) {
        auto* browser = dynamic_cast<FolderBrowser*>(modal);
        browser->SelectFolder(deep);
        // The OK button is found by its text, so this check depends on the English label.
        for (QPushButton* b : browser->findChildren<QPushButton*>())
            if (b->text() == "OK") okEnabled = b->isEnabled();
        browser->accept();
    });
    // Even a direct accept() does not count as a choice while the selected path is too long.
    EXPECT_FALSE(dialog.Dialog());
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(dialog.Path, ""); // never a cut path naming another folder
}

} // namespace
} // namespace gb
