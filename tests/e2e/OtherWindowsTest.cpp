// The library, options, About and help windows, the Internet page and the gallery
// dialog's help, under a window manager, driven by mouse and keyboard.
#include "E2eFixture.h"
#include "LocalWebServer.h"
#include "album/AlbumRecords.h"
#include "album/GeneralAlbum.h"

#include <QDir>
#include <QFile>
#include <fstream>

namespace gb::e2e {
namespace {

// The library window's New library and Change title buttons each ask for a title in a message box,
// the renamed entry shows in the tree and ends up in Library.LST, and its help viewer comes up
// above it.
TEST_F(ProgramTest, LibraryCommandButtonsAndItsHelp) {
    StartProgram();
    ASSERT_TRUE(session->ClickControl(QStringLiteral("アルバムの選択"), QStringLiteral("QToolButton")));
    const std::optional<TopWindow> library = session->WaitForWindow(QStringLiteral("お気に入り"));
    ASSERT_TRUE(library) << "no library window";

    // New library: asks for its title.
    ASSERT_TRUE(session->ClickControl(QStringLiteral("新しいライブラリ"), QStringLiteral("QPushButton")));
    // The title is typed into the message box that asks for it: Ctrl+A selects the proposed text,
    // so typing replaces it, and Return accepts.
    ASSERT_TRUE(WaitForMessageBox()) << "no question for the title";
    session->Key("a", {"ctrl"});
    session->Type("Trips");
    session->Key("Return");
    const std::optional<Control> added = session->WaitForControl(QStringLiteral("Trips"), QStringLiteral("item"));
    ASSERT_TRUE(added) << "the new library is not in the tree";

    // Its title changed with the button.
    session->Click(added->Centre());
    ASSERT_TRUE(session->ClickControl(QStringLiteral("タイトルの変更"), QStringLiteral("QPushButton")));
    ASSERT_TRUE(WaitForMessageBox());
    session->Key("a", {"ctrl"});
    session->Type("Holidays");
    session->Key("Return");
    EXPECT_TRUE(session->WaitForControl(QStringLiteral("Holidays"), QStringLiteral("item")).has_value());
    session->SaveScreen("library");

    // Help from the modal library window is above it and usable.
    ASSERT_TRUE(session->ClickControl(QStringLiteral("ヘルプ(&H)"), QStringLiteral("QPushButton")));
    ExpectHelpViewerAboveAndClose(*library, "library");

    // Alt+F4 closes the library window itself, now that the help viewer is gone.
    session->Key("F4", {"alt"});
    EXPECT_TRUE(session->WaitForNoWindow(QStringLiteral("お気に入り")));
    ExitWithTheButton();
    // The library list is only checked after the program has ended, when its settings have been
    // written.
    EXPECT_NE(DesktopSession::ReadFile(session->SettingsFolder() + "/Library.LST").find("Holidays"), std::string::npos);
}

TEST_F(ProgramTest, OptionsAndAboutFromTheViewMenuWithTheirHelp) {
    StartProgram();
    // Options and About are reached through the arrow part of the properties button, whose
    // drop-down menu holds them.
    ASSERT_TRUE(OpenDropDown(QStringLiteral("アルバムのプロパティ")));
    ASSERT_TRUE(session->ClickControl(QStringLiteral("オプション(&O)..."), QStringLiteral("menu")));
    const std::optional<TopWindow> options = session->WaitForWindow(QStringLiteral("オプション"));
    ASSERT_TRUE(options) << "no options window";
    session->SaveScreen("options");
    // Its help button asks "what's this?": a click on a group pops up the group's topic.
    ASSERT_TRUE(session->ClickControl(QStringLiteral("ヘルプ(&H)"), QStringLiteral("QPushButton")));
    ASSERT_TRUE(session->WaitForWhatsThisMode()) << "the help button did not ask \"what's this?\"";
    // The group is found by its text alone, whatever the kind of control.
    const std::optional<Control> group = session->WaitForControl(QStringLiteral("サムネイル画質(&Q)"));
    ASSERT_TRUE(group);
    // The click lands a quarter of the group's height below its centre, inside the group rather
    // than on its title line.
    session->Click(group->rect.center() + QPoint(0, group->rect.height() / 4));
    // The help pop-up is told apart as a text browser that belongs to no named window.
    auto popupShown = [&] {
        for (const Control& c : session->Controls())
            if (c.kind == QStringLiteral("QTextBrowser") && c.window.isEmpty()) return true;
        return false;
    };
    EXPECT_TRUE(DesktopSession::WaitUntil(popupShown)) << "no help pop-up for the group";
    session->SaveScreen("options-help");
    session->Key("Escape");
    EXPECT_TRUE(DesktopSession::WaitUntil([&] { return !popupShown(); }));
    ASSERT_TRUE(session->ClickControl(QStringLiteral("OK"), QStringLiteral("QPushButton")));
    EXPECT_TRUE(session->WaitForNoWindow(QStringLiteral("オプション")));

    ASSERT_TRUE(OpenDropDown(QStringLiteral("アルバムのプロパティ")));
    ASSERT_TRUE(session->ClickControl(QStringLiteral("バージョン情報(&A)..."), QStringLiteral("menu")));
    const std::optional<TopWindow> about = session->WaitForWindow(QStringLiteral("バージョン情報"));
    ASSERT_TRUE(about) << "no About box";
    session->SaveScreen("about");
    ASSERT_TRUE(session->ClickControl(QStringLiteral("ヘルプ(&H)"), QStringLiteral("QPushButton")));
    // The About box's help is tried twice, first with its button and then with F1, and each time
    // the viewer must come up above it and close again.
    ExpectHelpViewerAboveAndClose(*about, "About button");
    session->Key("F1");
    ExpectHelpViewerAboveAndClose(*about, "About F1");
    ASSERT_TRUE(session->ClickControl(QStringLiteral("OK"), QStringLiteral("QPushButton")));
    EXPECT_TRUE(session->WaitForNoWindow(QStringLiteral("バージョン情報")));
    ExitWithTheButton();
}

// The page's two pictures come from the sample album; one is only linked from the page and the
// other is shown in it, so both kinds of reference are pulled in.
TEST_F(ProgramTest, InternetPagePullsThePicturesOfAWebPageIntoTheAlbum) {
    const std::string site = session->Home() + "/site";
    QDir().mkpath(QString::fromStdString(site));
    QFile::copy(QString::fromStdString(album + "/紅葉.jpg"), QString::fromStdString(site + "/maple.jpg"));
    QFile::copy(QString::fromStdString(album + "/花畑.jpg"), QString::fromStdString(site + "/field.jpg"));
    std::ofstream(site + "/index.html") << "<html><body><a href=\"maple.jpg\">maple</a> <img src=\"field.jpg\"></body></html>";
    // The server starts before the program and lives until the end of the test, after the program
    // has exited.
    LocalWebServer server(site);

    StartProgram();
    ASSERT_TRUE(OpenEditor());
    ASSERT_TRUE(session->ClickControl(QStringLiteral("編集モード"), QStringLiteral("QToolButton")));
    ASSERT_TRUE(session->ClickControl(QStringLiteral("インターネットから検索"), QStringLiteral("tab")));
    const std::optional<Control> address = session->WaitForControl(QString(), QStringLiteral("QLineEdit"));
    std::optional<Control> box;
    // Every enabled line edit of the editor window that is wider than 200 pixels and starts below
    // y = 300 overwrites box, so the last such edit in the control list is taken as the address
    // box.
    for (const Control& c : session->Controls())
        if (c.kind == QStringLiteral("QLineEdit") && c.enabled && c.window.contains(QStringLiteral(" - Glimmerbox")) &&
            c.rect.width() > 200 && c.rect.top() > 300)
            box = c;
    ASSERT_TRUE(box) << "no address box";
    session->Click(box->Centre());
    session->Key("a", {"ctrl"});
    session->Type(server.Url("index.html"));
    ASSERT_TRUE(session->ClickControl(QStringLiteral("検索..."), QStringLiteral("QPushButton")));
    ASSERT_TRUE(session->WaitForControl(QStringLiteral("field.jpg"), QStringLiteral("item")).has_value())
        << "the search found no pictures";
    session->SaveScreen("internet-page");
    ASSERT_TRUE(session->ClickControl(QStringLiteral("すべて選択(&A)"), QStringLiteral("QRadioButton")));
    ASSERT_TRUE(session->ClickControl(QStringLiteral("ダウンロード(&D)"), QStringLiteral("QPushButton")));
    // A picture linked from the page is kept as "ﾘﾝｸ~" and its name.
    EXPECT_TRUE(DesktopSession::WaitUntil([&] {
        // Both files must appear within 20 s; on failure the message lists what the album folder
        // holds.
        return QFile::exists(QString::fromStdString(album + "/ﾘﾝｸ~maple.jpg")) &&
               QFile::exists(QString::fromStdString(album + "/field.jpg"));
    }, 20000)) << "the pictures did not reach the album folder: "
               << QDir(QString::fromStdString(album)).entryList(QDir::Files).join(' ').toStdString();
    ExitWithTheButton();
    const AlbumInfo stored = ReadAlbumInfo(album);
    int found = 0;
    // Each gallery whose file name is one of the two downloaded names adds one, so two are
    // expected, one for each picture.
    for (const GalleryInfo& g : stored.Galleries) found += g.FileName == "ﾘﾝｸ~maple.jpg" || g.FileName == "field.jpg";
    EXPECT_EQ(found, 2) << "the downloaded pictures are not galleries of the album";
}

} // namespace
} // namespace gb::e2e
