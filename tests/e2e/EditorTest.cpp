// The album editor under a window manager: its tool bar, menus, pages, gallery dialog
// and help, driven by mouse and keyboard.
#include "E2eFixture.h"
#include "album/AlbumRecords.h"
#include "album/GeneralAlbum.h"

#include <QFile>

namespace gb::e2e {
namespace {

// Every button of the editor's tool bar, clicked with the mouse, does what its menu
// entry does, and the check buttons and the menu agree afterwards.
TEST_F(ProgramTest, EditorToolBarButtonsActAndAgreeWithTheMenu) {
    StartProgram();
    ASSERT_TRUE(OpenEditor()) << "no album editor";
    const QString action = QStringLiteral("アクション(&A)");

    struct Mode {
        const char* button;
        bool editMode;
    } modes[] = {{"編集モード", true}, {"ビューア", false}, {"編集モード", true}};
    for (const Mode& m : modes) {
        ASSERT_TRUE(session->ClickControl(QString::fromUtf8(m.button), QStringLiteral("QToolButton"))) << m.button;
        EXPECT_TRUE(DesktopSession::WaitUntil([&] {
            const std::optional<Control> edit = session->WaitForControl(QStringLiteral("編集モード"), "QToolButton");
            return edit && edit->checked == m.editMode;
        })) << m.button;
        EXPECT_EQ(MenuItemChecked(action, QStringLiteral("編集モード(&E)")), m.editMode) << m.button;
    }
    for (bool smart : {true, false}) {
        ASSERT_TRUE(session->ClickControl(QStringLiteral("スマート ビューア"), QStringLiteral("QToolButton")));
        EXPECT_EQ(MenuItemChecked(action, QStringLiteral("スマート ビューア(&S)")), smart);
    }

    // Refresh finds a picture that came into the folder.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(album + "/花畑.jpg"), QString::fromStdString(album + "/追加の写真.jpg")));
    ASSERT_TRUE(session->ClickControl(QStringLiteral("最新の情報に更新"), QStringLiteral("QToolButton")));
    EXPECT_TRUE(session->WaitForControl(QStringLiteral("追加の写真"), QStringLiteral("item")).has_value());

    // New thumbnails asks first; the answer "no" changes nothing.
    ASSERT_TRUE(session->ClickControl(QStringLiteral("新しいサムネイル"), QStringLiteral("QToolButton")));
    ASSERT_TRUE(WaitForMessageBox()) << "no question before new thumbnails";
    ASSERT_TRUE(session->ClickControl(QStringLiteral("いいえ(&N)"), QStringLiteral("QPushButton")));
    EXPECT_TRUE(DesktopSession::WaitUntil([&] { return !WaitForMessageBox(0); }));

    // Print opens the print dialog; Esc closes it.
    ASSERT_TRUE(session->ClickControl(QStringLiteral("印刷"), QStringLiteral("QToolButton")));
    ASSERT_TRUE(session->WaitForWindow(QStringLiteral("プリンター"))) << "no print dialog";
    session->SaveScreen("editor-print-dialog");
    session->Key("Escape");
    EXPECT_TRUE(session->WaitForNoWindow(QStringLiteral("プリンター")));

    // The properties of a selected gallery: the gallery dialog.
    const std::optional<Control> picture = session->WaitForControl(QStringLiteral("花畑"), QStringLiteral("item"));
    ASSERT_TRUE(picture);
    session->Click(picture->Centre());
    // Its button drops down the gallery menu.
    ASSERT_TRUE(session->ClickControl(QStringLiteral("選択したギャラリーのプロパティ"), QStringLiteral("QToolButton")));
    ASSERT_TRUE(session->ClickControl(QStringLiteral("プロパティ(&P)..."), QStringLiteral("menu")));
    ASSERT_TRUE(session->WaitForWindow(QStringLiteral("ギャラリーのプロパティ"))) << "no gallery dialog";
    session->SaveScreen("gallery-dialog");
    // Its help label asks "what's this?": a click on the title box pops up its help; Esc
    // closes the pop-up, not the dialog.
    ASSERT_TRUE(session->ClickControl(QStringLiteral("ヘルプ"), QStringLiteral("QLabel")));
    ASSERT_TRUE(session->WaitForWhatsThisMode()) << "the help label did not ask \"what's this?\"";
    ASSERT_TRUE(session->ClickControl(QStringLiteral("花畑"), QStringLiteral("QLineEdit")));
    auto popupShown = [&] {
        for (const Control& c : session->Controls())
            if (c.kind == QStringLiteral("QTextBrowser") && c.window.isEmpty()) return true;
        return false;
    };
    EXPECT_TRUE(DesktopSession::WaitUntil(popupShown)) << "no help pop-up in the gallery dialog";
    session->Key("Escape");
    EXPECT_TRUE(DesktopSession::WaitUntil([&] { return !popupShown(); }));
    EXPECT_TRUE(session->WaitForWindow(QStringLiteral("ギャラリーのプロパティ"), 500).has_value());
    session->Key("Escape");
    EXPECT_TRUE(session->WaitForNoWindow(QStringLiteral("ギャラリーのプロパティ")));
    session->SaveScreen("album-editor");
    ExitWithTheButton();
}

// A help pop-up closes on Esc and on a click outside it, and the editor takes input
// afterwards: its album title, typed in edit mode, reaches the album file.
TEST_F(ProgramTest, EditorHelpPopupNeverHoldsTheInput) {
    StartProgram();
    ASSERT_TRUE(OpenEditor());
    ASSERT_TRUE(session->ClickControl(QStringLiteral("ヘルプ(&H)"), QStringLiteral("menubar")));
    ASSERT_TRUE(session->ClickControl(QStringLiteral("ヘルプ(&H)"), QStringLiteral("menu")));
    auto popupShown = [&] {
        for (const Control& c : session->Controls())
            if (c.kind == QStringLiteral("QTextBrowser") && c.window.isEmpty()) return true;
        return false;
    };
    ASSERT_TRUE(DesktopSession::WaitUntil(popupShown)) << "no help pop-up";
    session->SaveScreen("editor-help-popup");
    session->Key("Escape");
    EXPECT_TRUE(DesktopSession::WaitUntil([&] { return !popupShown(); })) << "Esc did not close the pop-up";

    ASSERT_TRUE(session->ClickControl(QStringLiteral("ヘルプ(&H)"), QStringLiteral("menubar")));
    ASSERT_TRUE(session->ClickControl(QStringLiteral("ヘルプ(&H)"), QStringLiteral("menu")));
    ASSERT_TRUE(DesktopSession::WaitUntil(popupShown));
    session->Click(QPoint(1200, 1000)); // the desktop, outside every window
    EXPECT_TRUE(DesktopSession::WaitUntil([&] { return !popupShown(); })) << "a click outside did not close it";

    ASSERT_TRUE(session->ClickControl(QStringLiteral("編集モード"), QStringLiteral("QToolButton")));
    const std::optional<Control> title = session->WaitForControl(QStringLiteral("album"), QStringLiteral("QLineEdit"));
    ASSERT_TRUE(title);
    session->Click(title->Centre());
    session->Key("a", {"ctrl"});
    session->Type("Summer Trip");
    session->Key("Tab");
    EXPECT_TRUE(session->WaitForControl(QStringLiteral("Summer Trip"), QStringLiteral("QLineEdit")).has_value());
    ExitWithTheButton();
    EXPECT_EQ(ReadAlbumInfo(album).Title, "Summer Trip");
}

} // namespace
} // namespace gb::e2e
