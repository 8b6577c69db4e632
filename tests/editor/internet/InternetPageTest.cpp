// The Internet page against a web server of the test on 127.0.0.1: searching a page,
// choosing pictures, downloading them into the album folder, the overwrite option,
// refused and failed downloads, names that cannot be stored, and cancelling.
#include "tests/common/PersonInput.h"
#include "tests/editor/EditorTestSupport.h"
#include "TestWebServer.h"
#include "album/AlbumRecords.h"
#include "album/AlbumUrl.h"
#include "editor/internet/ControlInternet.h"
#include "editor/internet/InternetPage.h"
#include "platform/Clock.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "platform/KeyState.h"
#include "platform/net/AsyncDownloads.h"

#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QMimeData>
#include <QTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace gb {
namespace {

using test::DialogEcho;
using test::EventLogWatch;
using test::Message;
using test::PictureBytes;
using test::TestWebServer;

// Runs the Qt event loop until done returns true or 20 seconds pass, and returns whether done came
// true; every asynchronous step in these tests waits through it.
bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 20000); }

// A file that cannot be read reads as "<missing>", so comparing it with expected picture bytes
// fails plainly instead of matching an empty string.
std::string FileText(const std::string& path) { return ReadFileBytes(path).value_or("<missing>"); }

// The temporary download files left behind.
int Leftovers() { return int(QDir(QString::fromStdString(TempPath())).entryList({"~DL*.TMP"}, QDir::Files).size()); }

// Each test gets a temporary album holding 1.jpg and a.jpg, a local web server with one page of
// picture links, and an InternetPage whose callbacks record what the page reports.
class InternetPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The page's links: pic/a.jpg twice, so the duplicate is listed once; IMG SRC in capitals
        // with blanks round "="; an anchor to big/c.jpg; x.png, which is no picture; st*r.jpg; and
        // gone.jpg, which the server never serves, so its download fails.
        server.Serve("/dir/index.html",
                     "<html><body><img src=\"pic/a.jpg\"><IMG SRC = \"/img/b.GIF\">"
                     "<a href=\"big/c.jpg\">c</a><a href=\"x.png\">png</a><img src=\"pic/a.jpg\">"
                     "<img src=\"pic/st*r.jpg\"><img src=\"pic/gone.jpg\"></body></html>");
        server.Serve("/dir/pic/a.jpg", a, "image/jpeg");
        server.Serve("/img/b.GIF", b, "image/gif");
        server.Serve("/dir/big/c.jpg", c, "image/jpeg");
        // st*r.jpg is served real picture bytes, so its download succeeds and only the stored-name
        // check can refuse it.
        server.Serve("/dir/pic/st*r.jpg", c, "image/jpeg");
        // The address box must hold the page address before Search presses the parse button.
        page.TextAddress->setText(QString::fromStdString(server.Url("/dir/index.html")));
    }

    // Sorted, so checks do not depend on the order in which the list shows items.
    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        for (int i = 0; i < page.ListParse->count(); ++i) items.push_back(page.ListParse->item(i)->text().toStdString());
        std::sort(items.begin(), items.end());
        return items;
    }
    // Returns the first item whose text matches exactly, or nullptr.
    QListWidgetItem* Item(const std::string& text) const {
        const auto found = page.ListParse->findItems(QString::fromStdString(text), Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Pressing the parse button switches the page to Searching at once; the results come only
    // through the event loop.
    void Search() {
        test::PressButton(page.CommandParse);
        ASSERT_EQ(page.State(), InternetPage::Searching);
        ASSERT_TRUE(WaitFor([&] { return page.State() == InternetPage::Results; }));
    }
    // Downloads the named pictures and waits until the page is done.
    void Download(const std::vector<std::string>& names) {
        // Each name must already be in the list; the download button is enabled only once
        // something is selected.
        for (const std::string& name : names) Item(name)->setSelected(true);
        ASSERT_TRUE(page.CommandDownload->isEnabled());
        test::PressButton(page.CommandDownload);
        ASSERT_TRUE(WaitFor([&] { return page.State() == InternetPage::Finished; }));
    }
    std::string InAlbum(const std::string& name) const { return album.Folder() + "/" + name; }
    // status holds the first callback's busy argument: true counts +1, false counts -1, and an
    // empty value is skipped. For {true, nullopt, false} the count is 0, meaning every busy start
    // was matched by an end.
    int BusyCount() const {
        int count = 0;
        for (const auto& busy : status)
            if (busy) count += *busy ? 1 : -1;
        return count;
    }

    QTemporaryDir dir;
    DialogEcho echo;
    EventLogWatch log;
    TestWebServer server;
    // The album already holds an a.jpg whose bytes differ from the server's pic/a.jpg, so the
    // overwrite option can be tested against it.
    test::OpenAlbum album{dir, "旅の写真", {{"1.jpg", PictureBytes(40, 30, 60)}, {"a.jpg", PictureBytes(40, 30, 100)}}};
    // These are the bytes the server sends; b is the only picture served as GIF.
    QByteArray a = PictureBytes(64, 48, 10), b = PictureBytes(20, 20, 90, "GIF"), c = PictureBytes(48, 64, 200);
    std::vector<std::optional<bool>> status;
    std::vector<int16_t> messages, thumbnails;
    int reloads = 0, properties = 0;
    // page is declared last because members are built in declaration order, so its callbacks can
    // write into status, messages, thumbnails, properties and reloads. The callbacks arrive in
    // this order: busy state with a message id, thumbnail mode, properties, reload.
    InternetPage page{{[this](std::optional<bool> busy, int16_t message) {
                           status.push_back(busy);
                           messages.push_back(message);
                       },
                       [this](int16_t mode) { thumbnails.push_back(mode); }, [this] { ++properties; },
                       [this] { ++reloads; }}};
};

TEST_F(InternetPageTest, APageShowsItsPicturesAndTheChosenOnesBecomeGalleries) {
    Search();
    // The duplicate pic/a.jpg is listed once and x.png is dropped; the anchor's picture gets the
    // "ﾘﾝｸ~" prefix.
    EXPECT_EQ(Items(), (std::vector<std::string>{"a.jpg", "b.GIF", "gone.jpg", "st*r.jpg", "ﾘﾝｸ~c.jpg"}));
    // An item's UserRole value is a 1-based index into FoundLinks, hence the -1.
    EXPECT_EQ(page.FoundLinks[size_t(Item("b.GIF")->data(Qt::UserRole).toInt() - 1)], server.Url("/img/b.GIF"));
    EXPECT_EQ(page.FoundLinks[size_t(Item("ﾘﾝｸ~c.jpg")->data(Qt::UserRole).toInt() - 1)], server.Url("/dir/big/c.jpg"));
    // A search also records the page address in the album, as the Browse.URL file.
    EXPECT_EQ(ReadAlbumUrl(), server.Url("/dir/index.html"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(InAlbum("Browse.URL"))));

    // JPEG only: the .jpg items in any case, the list locked; free choice clears them.
    test::PressButton(page.OptionQueries[InternetPage::QueryJpeg]);
    EXPECT_FALSE(page.ListParse->isEnabled());
    // Four of the five items end in .jpg in some case: a.jpg, gone.jpg, st*r.jpg and ﾘﾝｸ~c.jpg;
    // only b.GIF stays unselected.
    EXPECT_EQ(page.ListParse->selectedItems().size(), 4);
    EXPECT_FALSE(Item("b.GIF")->isSelected());
    EXPECT_TRUE(page.CommandDownload->isEnabled());
    test::PressButton(page.OptionQueries[InternetPage::QueryFree]);
    EXPECT_TRUE(page.ListParse->isEnabled());
    EXPECT_TRUE(page.ListParse->selectedItems().isEmpty());
    EXPECT_FALSE(page.CommandDownload->isEnabled());

    // Both downloads succeed, so the gallery count goes from 2 to 4.
    Download({"b.GIF", "ﾘﾝｸ~c.jpg"});
    EXPECT_EQ(FileText(InAlbum("b.GIF")), b.toStdString());
    EXPECT_EQ(FileText(InAlbum("ﾘﾝｸ~c.jpg")), c.toStdString());
    ASSERT_EQ(Album.GalleryCount, 4);
    // The two new galleries may be added in either order.
    EXPECT_EQ(Album.Gallery(3).FileName == "b.GIF" || Album.Gallery(4).FileName == "b.GIF", true);
    // Each stored picture reports thumbnail mode 2, one reload and one properties call: two
    // pictures give two of each.
    EXPECT_EQ(thumbnails, (std::vector<int16_t>{2, 2}));
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(properties, 2);
    // Downloaded items leave the list, and nothing left is selected, so the download button is
    // disabled again.
    EXPECT_EQ(Items(), (std::vector<std::string>{"a.jpg", "gone.jpg", "st*r.jpg"}));
    EXPECT_FALSE(page.CommandDownload->isEnabled());
    EXPECT_TRUE(page.CommandDownload->isVisibleTo(&page));
    // CommandBlank is shown only while downloading (see the cancel test), so after Finished it is
    // hidden.
    EXPECT_FALSE(page.CommandBlank->isVisibleTo(&page));
    EXPECT_EQ(BusyCount(), 0);
    // After a download with no failures the last status message id is 2009; the bad-links test
    // ends with 2003.
    EXPECT_EQ(messages.back(), 2009);
    // No ~DL*.TMP temporary download file is left behind, and 309 checks that no dialog was shown.
    EXPECT_EQ(Leftovers(), 0);
    EXPECT_EQ(echo.Take(), "");
}

TEST_F(InternetPageTest, ANameAlreadyInTheFolderIsReplacedOnlyWithTheOverwriteOption) {
    // A title on the existing a.jpg gallery shows whether replacing the file keeps its gallery
    // data.
    Album.Gallery(2).Title = "港の朝";
    const std::string before = FileText(InAlbum("a.jpg"));
    Search();
    // With the overwrite option off, the album's a.jpg keeps its bytes and no thumbnail callback
    // fires.
    page.CheckQuery->setChecked(false);
    Download({"a.jpg"});
    EXPECT_EQ(FileText(InAlbum("a.jpg")), before);
    EXPECT_TRUE(thumbnails.empty());

    Search();
    // A new search keeps the overwrite choice.
    EXPECT_FALSE(page.CheckQuery->isChecked()); // the choice stays
    page.CheckQuery->setChecked(true);
    Download({"a.jpg"});
    EXPECT_EQ(FileText(InAlbum("a.jpg")), a.toStdString());
    // Replacing the file keeps the gallery count at 2, keeps the title, and reports thumbnail mode
    // 0 once.
    ASSERT_EQ(Album.GalleryCount, 2);
    EXPECT_EQ(Album.Gallery(2).FileName, "a.jpg");
    EXPECT_EQ(Album.Gallery(2).Title, "港の朝");
    EXPECT_EQ(thumbnails, std::vector<int16_t>{0});
    EXPECT_EQ(Leftovers(), 0);
}

TEST_F(InternetPageTest, FailedAndUnstorablePicturesLeaveTheListAndAreLogged) {
    Search();
    Download({"gone.jpg", "st*r.jpg"});
    // gone.jpg was not found on the server; st*r.jpg arrived but is no plain file name.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(InAlbum("gone.jpg"))));
    // Nothing whose name starts with "st" is in the folder: neither the refused name nor anything
    // else stored for it.
    EXPECT_TRUE(QDir(QString::fromStdString(album.Folder())).entryList({"st*"}).isEmpty());
    EXPECT_EQ(Album.GalleryCount, 2);
    // Only the server failure of gone.jpg is written to the event log; the refused name is not.
    ASSERT_EQ(log.Events().size(), 1u);
    EXPECT_NE(log.Events()[0].find("gone.jpg"), std::string::npos);
    // Both failed pictures leave the list; the three untouched ones stay.
    EXPECT_EQ(Items(), (std::vector<std::string>{"a.jpg", "b.GIF", "ﾘﾝｸ~c.jpg"}));
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_EQ(Leftovers(), 0);
    // And the user is told.
    const std::string told = echo.Take();
    EXPECT_NE(told.find("2 個のピクチャをダウンロードできませんでした"), std::string::npos) << told;
    EXPECT_NE(told.find("gone.jpg: サーバーから受け取れません"), std::string::npos) << told;
    EXPECT_NE(told.find("st*r.jpg: ファイル名として使えません"), std::string::npos) << told;
}

TEST_F(InternetPageTest, APageOfBadLinksKeepsOnlyPicturesUnderPlainNamesAndSaysWhichFailed) {
    // With a virtual clock, the stall rule is triggered by Advance instead of real waiting.
    ScopedVirtualClock clock;
    // Files are limited to 8 MiB, so endless.jpg fails as too large, while short.jpg, which
    // announces 5,000,000 bytes, stays under the limit and fails as cut short instead.
    page.Internet->DownloadLimits().maxFileBytes = 8 << 20;
    // A link in the album folder to someone else's file.
    const std::string elsewhere = dir.path().toStdString() + "/original.jpg";
    ASSERT_TRUE(WriteFileBytes(elsewhere, "someone else's file"));
    // link.jpg in the album folder is a symbolic link to a file outside it; storing the downloaded
    // link.jpg must replace the link, not write through it, as 393 checks.
    ASSERT_EQ(symlink(elsewhere.c_str(), InAlbum("link.jpg").c_str()), 0);

    const char* links[] = {"404.jpg",     "empty.jpg",   "page.jpg",  "..%2F..%2Fx.jpg", "%2Ehidden.jpg",
                           "%E6%A1%9C.jpg", "endless.jpg", "drip.jpg", "short.jpg",       "link.jpg"};
    QByteArray html = "<html><body>";
    for (const char* link : links) html += QByteArray("<img src=\"") + link + "\">";
    server.Serve("/bad/index.html", html + "</body></html>");
    server.Serve("/bad/empty.jpg", "", "image/jpeg");
    // An HTML body served as image/jpeg is refused as no picture, so the content type alone is not
    // enough.
    server.Serve("/bad/page.jpg", "<html><body>Not Found</body></html>", "image/jpeg");
    server.Serve("/bad/..%2F..%2Fx.jpg", a, "image/jpeg");
    server.Serve("/bad/%2Ehidden.jpg", a, "image/jpeg");
    // .hidden.jpg is served as well, so the download can succeed and only the decoded name can
    // refuse it.
    server.Serve("/bad/.hidden.jpg", a, "image/jpeg");
    server.Serve("/bad/%E6%A1%9C.jpg", a, "image/jpeg");
    server.ServeEndless("/bad/endless.jpg");
    server.ServeStalled("/bad/drip.jpg", 1000000, "\xFF");
    // The headers announce 5,000,000 bytes, but only a's bytes follow before the connection ends.
    server.ServeRaw("/bad/short.jpg",
                    "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: 5000000\r\n\r\n" + a);
    server.Serve("/bad/link.jpg", c, "image/jpeg");
    page.TextAddress->setText(QString::fromStdString(server.Url("/bad/index.html")));
    Search();
    // Items show decoded names: %2F becomes "/", %2E becomes "." and the UTF-8 escapes become 桜.
    // 404.jpg is listed even though the server does not serve it.
    EXPECT_EQ(Items(), (std::vector<std::string>{"../../x.jpg", ".hidden.jpg", "404.jpg", "drip.jpg", "empty.jpg",
                                                 "endless.jpg", "link.jpg", "page.jpg", "short.jpg", "桜.jpg"}));

    // QueryAll selects every item, so the download can be pressed at once.
    test::PressButton(page.OptionQueries[InternetPage::QueryAll]);
    test::PressButton(page.CommandDownload);
    // Everything but the dripping picture ends by itself; that one ends when the
    // clock shows that nothing more came for too long.
    ASSERT_TRUE(WaitFor([&] { return page.Internet->PendingReads() == 1; }));
    EXPECT_EQ(page.State(), InternetPage::Downloading);
    // 31 seconds with nothing arriving is enough for the stall rule to end drip.jpg.
    clock.Advance(31000);
    ASSERT_TRUE(WaitFor([&] { return page.State() == InternetPage::Finished; }));

    // Stored: the real pictures, under their decoded names; the link was replaced.
    EXPECT_EQ(FileText(InAlbum("桜.jpg")), a.toStdString());
    EXPECT_EQ(FileText(InAlbum("link.jpg")), c.toStdString());
    EXPECT_EQ(FileText(elsewhere), "someone else's file");
    // The listing includes hidden files, so a stored .hidden.jpg would show; .Browse.GBX.names is
    // removed from the comparison.
    QStringList stored = QDir(QString::fromStdString(album.Folder())).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    stored.removeAll(".Browse.GBX.names");
    EXPECT_EQ(stored, (QStringList{"1.jpg", "Browse.URL", "a.jpg", "link.jpg", "桜.jpg"}));
    // The user is told how many failed, which, and why; the status says so too.
    const std::string told = echo.Take();
    // Ten links, minus the two stored pictures (桜.jpg and link.jpg), gives 8 failures.
    EXPECT_NE(told.find("8 個のピクチャをダウンロードできませんでした"), std::string::npos) << told;
    for (const char* line : {"404.jpg: サーバーから受け取れません", "empty.jpg: ピクチャではありません",
                             "page.jpg: ピクチャではありません", "../../x.jpg: ファイル名として使えません",
                             ".hidden.jpg: ファイル名として使えません", "endless.jpg: 大きすぎます",
                             "drip.jpg: データが届かなくなりました", "short.jpg: 途中で切れました"})
        EXPECT_NE(told.find(line), std::string::npos) << line;
    EXPECT_EQ(messages.back(), 2003);
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_EQ(Leftovers(), 0);
}

TEST_F(InternetPageTest, ASearchThatCannotBeHadAsksToCheckTheAddress) {
    struct Case {
        std::string address;
        bool logged;
    } cases[] = {
        {"not an address", true},                      // refused at once
        {server.Url("/missing.html"), true},           // the server has no such page
        {"gopher://127.0.0.1/x.html", true},           // a scheme the downloads do not speak
    };
    // The event count taken before each case lets 425 check only the entries that case added.
    for (const Case& c : cases) {
        const size_t events = log.Events().size();
        page.TextAddress->setText(QString::fromStdString(c.address));
        test::PressButton(page.CommandParse);
        // A failed search still ends in Results, with an empty list and the check-the-address
        // message.
        ASSERT_TRUE(WaitFor([&] { return page.State() == InternetPage::Results; })) << c.address;
        EXPECT_EQ(echo.Take(), Message("アドレスを確認してください", MB_ICONEXCLAMATION)) << c.address;
        EXPECT_EQ(log.Events().size() > events, c.logged) << c.address;
        EXPECT_EQ(page.ListParse->count(), 0);
    }
    EXPECT_EQ(BusyCount(), 0);
    // A page without pictures is no failure.
    server.Serve("/plain.html", "<p>nothing to see</p>");
    page.TextAddress->setText(QString::fromStdString(server.Url("/plain.html")));
    Search();
    EXPECT_EQ(page.ListParse->count(), 0);
    EXPECT_EQ(echo.Take(), "");
}

TEST_F(InternetPageTest, CancelStopsWaitingAndAPictureArrivingLaterIsStillStored) {
    // Hold keeps the server from answering a.jpg, so its download stays pending until cancelled.
    server.Hold("/dir/pic/a.jpg");
    QTest::keyClick(page.TextAddress, Qt::Key_Return); // Enter presses "検索..."
    ASSERT_TRUE(WaitFor([&] { return page.State() == InternetPage::Results; }));
    const int key = Item("a.jpg")->data(Qt::UserRole).toInt();
    Item("a.jpg")->setSelected(true);
    test::PressButton(page.CommandDownload);
    ASSERT_EQ(page.State(), InternetPage::Downloading);
    EXPECT_TRUE(page.CommandBlank->isVisibleTo(&page));
    // Waiting until the server has received the request makes the cancel hit a download that is
    // already under way.
    ASSERT_TRUE(WaitFor([&] {
        return std::count(server.Requested().begin(), server.Requested().end(), "/dir/pic/a.jpg") > 0;
    }));
    QTest::keyClick(&page, Qt::Key_Escape); // Esc presses "キャンセル"
    EXPECT_EQ(echo.Take(), Message("ダウンロードを取り消しました\\nすでに要求した処理はそのまま継続されます", MB_ICONINFORMATION));
    // Cancelling returns the page to Ready with nothing pending, the busy calls balanced and no
    // temporary file left.
    EXPECT_EQ(page.State(), InternetPage::Ready);
    EXPECT_EQ(page.Internet->PendingReads(), 0);
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_EQ(Leftovers(), 0);

    // A completion already on its way when the cancel came.
    const std::string late = TempPath() + "late-a.jpg";
    ASSERT_TRUE(WriteFileBytes(late, a.toStdString()));
    AsyncProperty arrived;
    arrived.Type = AsyncTypeFile;
    arrived.Key = InternetPage::KeyOf(key);
    arrived.Ok = true;
    arrived.File = late;
    // The late file is stored as a.jpg, replacing the album's copy because the overwrite option
    // starts checked, and the temporary file is gone afterwards.
    page.Internet_AsyncReadComplete(arrived);
    EXPECT_EQ(FileText(InAlbum("a.jpg")), a.toStdString());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(late)));
    EXPECT_EQ(page.State(), InternetPage::Finished);
    EXPECT_EQ(BusyCount(), 0);

    // One whose key no item carries is logged and its file removed.
    ASSERT_TRUE(WriteFileBytes(late, "x"));
    page.Internet_AsyncReadComplete(arrived);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(late)));
    EXPECT_FALSE(log.Events().empty());
}

TEST_F(InternetPageTest, TheNewPageStartsEmptyAndWaitsForAnAddress) {
    // A page with empty callbacks, so it starts without any album address.
    InternetPage fresh({});
    EXPECT_EQ(fresh.TextAddress->text(), ""); // the album has no address yet
    // Searching and the browser check box stay disabled until the address box has text; the list,
    // the query options, the overwrite box and the download button start disabled.
    EXPECT_FALSE(fresh.CommandParse->isEnabled());
    EXPECT_FALSE(fresh.CheckBrowser->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{fresh.ListParse, fresh.OptionQueries[0], fresh.CheckQuery,
                                                      fresh.CommandDownload})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(fresh.OptionQueries[0]->isChecked());
    EXPECT_TRUE(fresh.CheckQuery->isChecked());
    EXPECT_FALSE(fresh.CommandBlank->isVisibleTo(&fresh));
    fresh.TextAddress->setText("http://h.example/");
    EXPECT_TRUE(fresh.CommandParse->isEnabled());
    EXPECT_TRUE(fresh.CheckBrowser->isEnabled());
    // The Internet control keeps a fixed size of 24 by 24.
    EXPECT_EQ(fresh.Internet->size(), QSize(24, 24));
}

TEST_F(InternetPageTest, TheAddressIsDraggedOutUnlessTheRightButtonWasPressed) {
    page.resize(500, 300);
    page.show();
    QLineEdit* box = page.TextAddress;
    box->selectAll();
    const QPoint on(box->width() / 3, box->height() / 2);
    // The press point must lie inside the selection, so that pressing and moving starts a drag
    // instead of placing the cursor.
    ASSERT_LT(box->cursorPositionAt(on), box->selectionEnd());
    // This read clears any right-button press noted earlier, so the first drag sees none.
    GetAsyncKeyState(VK_RBUTTON); // nothing pressed since this look
    auto press = [&] {
        QTest::mousePress(box, Qt::LeftButton, {}, on);
        QTest::mouseMove(box, on + QPoint(40, 0));
    };
    auto release = [&] { QTest::mouseRelease(box, Qt::LeftButton, {}, on + QPoint(40, 0)); };

    press();
    release();
    const QDrag* started = box->findChild<QDrag*>();
    ASSERT_TRUE(started);
    EXPECT_EQ(started->mimeData()->text(), box->text());
    // Deleting the first round's QDrag makes the findChild check at 519 see only what the second
    // press leaves.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The right button pressed meanwhile: no drag, the box's context menu instead.
    SimulateKeyState(VK_RBUTTON, true);
    SimulateKeyState(VK_RBUTTON, false);
    press();
    EXPECT_FALSE(box->findChild<QDrag*>());
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup);
    EXPECT_STREQ(popup->metaObject()->className(), "QMenu");
    popup->close();
    release();
    // Opening the context menu does not clear the selection.
    EXPECT_EQ(box->selectedText(), box->text()); // the selection stays
}

TEST(AsyncDownloads, FilesAndBytesArriveWithTheirKeysAndCancelledOnesNever) {
    TestWebServer server;
    server.Serve("/p.jpg", "picture bytes", "image/jpeg");
    server.Serve("/page.html", "<p>", "text/html; charset=Shift_JIS");
    server.Hold("/slow.jpg");
    AsyncDownloads downloads;
    std::vector<AsyncResult> done;
    downloads.Completed = [&](const AsyncResult& r) { done.push_back(r); };
    std::string error;
    // Keys are returned unchanged with each result: " 1" and " 2" for the files, an empty key for
    // the byte result.
    ASSERT_TRUE(downloads.Start(server.Url("/p.jpg"), AsyncTypeFile, " 1", error));
    ASSERT_TRUE(downloads.Start(server.Url("/page.html"), AsyncTypeByteArray, "", error));
    ASSERT_TRUE(downloads.Start(server.Url("/slow.jpg"), AsyncTypeFile, " 2", error));
    ASSERT_TRUE(WaitFor([&] { return done.size() == 2; }));
    // All three requests reach the server before the held one is cancelled.
    ASSERT_TRUE(WaitFor([&] { return server.Requested().size() == 3; }));
    EXPECT_TRUE(downloads.Cancel(" 2"));
    // A second cancel of the same key returns false, as that download is no longer known.
    EXPECT_FALSE(downloads.Cancel(" 2"));
    // This gives a cancelled completion 50 ms to arrive; none does.
    QTest::qWait(50);
    ASSERT_EQ(done.size(), 2u);
    for (const AsyncResult& r : done) {
        EXPECT_TRUE(r.Ok) << r.Error;
        if (r.Type == AsyncTypeFile) {
            EXPECT_EQ(r.Key, " 1");
            EXPECT_EQ(FileText(r.File), "picture bytes");
            (void)RemoveFile(r.File);
        } else {
            EXPECT_EQ(r.Bytes, "<p>");
            EXPECT_EQ(r.ContentType, "text/html; charset=Shift_JIS");
        }
    }
    EXPECT_EQ(Leftovers(), 0);
    // A relative path, another scheme and an empty address are all refused at Start.
    for (const char* refused : {"relative/x.jpg", "mailto:someone@example.com", ""})
        EXPECT_FALSE(downloads.Start(refused, AsyncTypeFile, "", error)) << refused;
}

// Only the web is read and handed to the browser: a link or a shortcut naming a local
// file, a script or another scheme is refused before anything is read or run.
TEST(AsyncDownloads, OnlyWebAddressesAreReadOrOpened) {
    struct Case {
        const char* address;
        bool web;
    } cases[] = {{"http://h.example/a.jpg", true},   {"HTTPS://h.example/a.jpg", true},
                 {"file:///etc/passwd%23.jpg", false}, {"file:///home/u/secret.jpg", false},
                 {"/home/u/photo-viewer.sh", false},   {"ftp://h.example/a.jpg", false},
                 {"javascript:alert(1)", false},       {"http:///no-host.jpg", false}};
    AsyncDownloads downloads;
    std::string error;
    for (const Case& c : cases) {
        // The scheme is matched without regard to case (HTTPS is accepted), and an http address
        // without a host is refused.
        EXPECT_EQ(AsyncDownloads::IsWebAddress(c.address), c.web) << c.address;
        if (!c.web) {
            EXPECT_FALSE(downloads.Start(c.address, AsyncTypeFile, "", error)) << c.address;
        }
    }
    EXPECT_EQ(Leftovers(), 0);
    ControlInternet control;
    // The browser link refuses a local path or a file: address as well.
    EXPECT_FALSE(control.HyperLink().NavigateTo("/home/u/photo-viewer.sh"));
    EXPECT_FALSE(control.HyperLink().NavigateTo("file:///home/u/photo-viewer.sh"));
}

// A download waiting for its answer (in the network layer's queue, or at a slow host)
// is not stalled; and the downloads under way together are bounded, so that a page of
// endless links cannot fill the disk.
TEST(AsyncDownloads, TheStallTimeStartsWithTheAnswerAndThePageAsAWholeIsBounded) {
    ScopedVirtualClock clock;
    TestWebServer server;
    server.Hold("/waiting.jpg");
    for (const char* path : {"/endless1.jpg", "/endless2.jpg", "/endless3.jpg"}) server.ServeEndless(path);
    AsyncDownloads downloads;
    // The per-file limit of 64 MiB is far above the 4 MiB limit on bytes pending across all
    // downloads, so that page-wide limit is what ends the endless downloads.
    downloads.Bounds.maxFileBytes = 64 << 20;
    downloads.Bounds.maxPendingBytes = 4 << 20;
    std::vector<AsyncResult> done;
    downloads.Completed = [&](const AsyncResult& r) { done.push_back(r); };
    std::string error;
    ASSERT_TRUE(downloads.Start(server.Url("/waiting.jpg"), AsyncTypeFile, "w", error));
    ASSERT_TRUE(WaitFor([&] { return server.Requested().size() == 1; }));
    // The held download has no answer yet, so advancing 31 seconds must not count as a stall.
    clock.Advance(31000);
    QTest::qWait(1200); // two looks of the stall rule
    EXPECT_TRUE(done.empty()) << done.front().Error;

    for (const char* path : {"/endless1.jpg", "/endless2.jpg", "/endless3.jpg"})
        ASSERT_TRUE(downloads.Start(server.Url(path), AsyncTypeFile, path, error));
    ASSERT_TRUE(WaitFor([&] { return done.size() == 3; }));
    for (const AsyncResult& r : done) {
        EXPECT_FALSE(r.Ok) << r.Key;
        EXPECT_EQ(r.Failure, DownloadFailure::TooLarge) << r.Key;
    }
    // The held download is still known, so Cancel finds it and returns true.
    EXPECT_TRUE(downloads.Cancel("w"));
    EXPECT_EQ(Leftovers(), 0);
}

} // namespace
} // namespace gb
