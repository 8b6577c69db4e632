#include "AlbumTestSupport.h"
#include "album/AlbumFileFormat.h"
#include "album/AlbumUrl.h"
#include "album/FormEngine.h"
#include "album/GeneralAlbum.h"
#include "album/GeneralSheet.h"
#include "platform/Conventions.h"
#include "platform/DirectorySearch.h"
#include "platform/FileIO.h"
#include "platform/FileReplace.h"
#include "platform/Folders.h"
#include "settings/AppSettings.h"
#include "platform/ProgramState.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace gb {
namespace {

using test::ReadAll;
using test::WritePicture;

class AlbumFileTest : public ::testing::Test {
protected:
    ScopedProgramState state_;
    void SetUp() override {
        AppSettings.Quality = 50;
        folder = dir.path().toStdString() + "/旅行 2026";
        mkdir(folder.c_str(), 0755);
        WritePicture(folder + "/a.jpg", 640, 480, QColor(200, 30, 30));
        WritePicture(folder + "/b.jpg", 480, 640, QColor(30, 30, 200));
    }
    void TearDown() override {
        if (!Album.Folder.empty()) DeleteWorkFiles();
    }
    // Opens the folder as the main window does, makes every thumbnail, and closes it.
    void OpenMakeThumbnailsClose(const std::string& path) {
        LoadAlbum(path);
        BuildGalleryList(!Album.Stored);
        RelayoutSheet();
        for (int i = 1; i <= Album.GalleryCount; ++i) GetThumbnail(i, false);
        EXPECT_TRUE(SaveAlbum(path).Closed());
    }
    QTemporaryDir dir;
    std::string folder;
};

TEST_F(AlbumFileTest, NewFolderGetsDefaultsAndClosingWritesTheFile) {
    LoadAlbum(folder);
    EXPECT_FALSE(Album.Stored);
    EXPECT_EQ(Album.Title, "旅行 2026");
    EXPECT_EQ(Album.Folder, folder);
    EXPECT_EQ(Album.Zoom, 100);
    EXPECT_EQ(Album.CellSize, 80);
    EXPECT_EQ(Album.Columns, 8);
    EXPECT_EQ(Album.Interval, 3);
    EXPECT_TRUE(Album.SheetChanged);
    EXPECT_EQ(Extra, AlbumExtra());
    struct stat st {};
    stat(folder.c_str(), &st);
    EXPECT_EQ(Album.Stamp, DateFromTime(st.st_mtime));
    EXPECT_FALSE(BitmapWorkFile().empty());
    EXPECT_NE(BitmapWorkFile(), JpegWorkFile());

    BuildGalleryList(true);
    RelayoutSheet();
    GetThumbnail(1, false);
    GetThumbnail(2, false);
    std::string work = JpegWorkFile();
    EXPECT_TRUE(SaveAlbum(folder).Closed());
    EXPECT_TRUE(JpegWorkFile().empty());
    EXPECT_NE(access(work.c_str(), F_OK), 0); // work files are gone

    std::string file = ReadAll(folder + "/Browse.GBX");
    ASSERT_GT(file.size(), 21u);
    EXPECT_EQ(file.substr(21, 2), "\xFF\xFF");
    AlbumInfo stored = ReadAlbumInfo(folder);
    ASSERT_EQ(stored.Galleries.size(), 2u);
    EXPECT_EQ(stored.Gallery(2).Title, "b");
    EXPECT_EQ(stored.Gallery(2).ThumbWidth, 60);
    EXPECT_TRUE(stored.Gallery(2).ThumbMade);
    EXPECT_FALSE(stored.SheetChanged);
    EXPECT_GT(stored.SheetLength, 0);
    // The stored sheet is a JPEG.
    size_t sheetAt = 21 + [&] { std::string r; EncodeAlbumInfo(stored, r); return r.size(); }();
    EXPECT_EQ(file.substr(sheetAt, 2), "\xFF\xD8");
}

TEST_F(AlbumFileTest, UnchangedOpenAndCloseWritesTheSameBytes) {
    OpenMakeThumbnailsClose(folder);
    std::string first = ReadAll(folder + "/Browse.GBX");
    OpenMakeThumbnailsClose(folder);
    EXPECT_TRUE(Album.Stored);
    EXPECT_EQ(ReadAll(folder + "/Browse.GBX"), first);
}

TEST_F(AlbumFileTest, MovedFolderOpensWithItsNewPathAndThumbnails) {
    OpenMakeThumbnailsClose(folder);
    std::string moved = dir.path().toStdString() + "/別の名前";
    ASSERT_EQ(rename(folder.c_str(), moved.c_str()), 0);
    FormEngine::Instance().ResizeSheet(0, 0); // as small as before the first album
    LoadAlbum(moved);
    EXPECT_EQ(Album.Folder, moved);
    EXPECT_EQ(Album.Title, "旅行 2026");
    ASSERT_EQ(Album.GalleryCount, 2);
    EXPECT_TRUE(Album.Gallery(1).ThumbMade);
    // The thumbnail comes out of the stored sheet: red, like the picture.
    QColor red = GetThumbnail(1, false).Image().pixelColor(40, 30);
    EXPECT_GT(red.red(), 150);
    EXPECT_LT(red.blue(), 100);
    EXPECT_TRUE(SaveAlbum(moved).Closed());
}

TEST_F(AlbumFileTest, ReadOnlyAlbumFileIsMadeWritableAndReplaced) {
    OpenMakeThumbnailsClose(folder);
    std::string file = folder + "/Browse.GBX";
    chmod(file.c_str(), 0444);
    LoadAlbum(folder);
    struct stat st {};
    stat(file.c_str(), &st);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    Album.Title = "新しい題";
    EXPECT_TRUE(SaveAlbum(folder).Closed());
    EXPECT_EQ(ReadAlbumInfo(folder).Title, "新しい題");
}

TEST_F(AlbumFileTest, NonCreatableStreamReadsButNeverWrites) {
    AppSettings.NonCreatableStream = true;
    OpenMakeThumbnailsClose(folder);
    EXPECT_NE(access((folder + "/Browse.GBX").c_str(), F_OK), 0);

    AppSettings.NonCreatableStream = false;
    OpenMakeThumbnailsClose(folder);
    std::string before = ReadAll(folder + "/Browse.GBX");
    AppSettings.NonCreatableStream = true;
    LoadAlbum(folder);
    EXPECT_TRUE(Album.Stored);
    Album.Title = "changed";
    EXPECT_TRUE(SaveAlbum(folder).Closed());
    EXPECT_EQ(ReadAll(folder + "/Browse.GBX"), before);
}

TEST_F(AlbumFileTest, DamagedFileIsKeptAsideAndTheAlbumStartsAfresh) {
    std::ofstream(folder + "/Browse.GBX", std::ios::binary) << "not an album file";
    LoadAlbum(folder);
    EXPECT_FALSE(Album.Stored);
    EXPECT_EQ(Album.Title, "旅行 2026");
    BuildGalleryList(true);
    RelayoutSheet();
    EXPECT_TRUE(SaveAlbum(folder).Closed());
    EXPECT_EQ(ReadAll(folder + "/Browse.GBX.damaged"), "not an album file");
    EXPECT_EQ(ReadAlbumInfo(folder).GalleryCount, 2);
}

TEST_F(AlbumFileTest, EveryDamagedFileIsKeptUnderItsOwnNameAndToldOnce) {
    for (const char* junk : {"first damaged file", "second damaged file", "third"}) {
        std::ofstream(folder + "/Browse.GBX", std::ios::binary) << junk;
        LoadAlbum(folder);
        EXPECT_TRUE(SaveAlbum(folder).Closed());
    }
    EXPECT_EQ(ReadAll(folder + "/Browse.GBX.damaged"), "first damaged file");
    EXPECT_EQ(ReadAll(folder + "/Browse.GBX.damaged.2"), "second damaged file");
    EXPECT_EQ(ReadAll(folder + "/Browse.GBX.damaged.3"), "third");
    EXPECT_TRUE(ReadAlbumInfo(folder).Stored);

    // The caller learns where it went, once.
    std::ofstream(folder + "/Browse.GBX", std::ios::binary) << "fourth";
    LoadAlbum(folder);
    EXPECT_EQ(TakeDamagedAlbumNotice(), folder + "/Browse.GBX.damaged.4");
    EXPECT_EQ(TakeDamagedAlbumNotice(), "");
    EXPECT_TRUE(SaveAlbum(folder).Closed());
    LoadAlbum(folder);
    EXPECT_EQ(TakeDamagedAlbumNotice(), "");
    EXPECT_TRUE(SaveAlbum(folder).Closed());
}

TEST_F(AlbumFileTest, ASheetThatCannotBeEncodedMarksOnlyTheThumbnailsItHolds) {
    // The temporary folder fills (or the encoder's file fails) while an album with a
    // new gallery is open: the old sheet is stored again, and the new gallery's
    // thumbnail is not claimed to be in it.
    struct Case {
        const char* what;
        bool wholeTemporaryFolder;
        int passFirst;
    } cases[] = {{"the temporary folder is full", true, 0}, {"the encoded sheet cannot be written", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)RemoveFile(folder + "/Browse.GBX");
        (void)RemoveFile(folder + "/c.jpg");
        OpenMakeThumbnailsClose(folder);
        WritePicture(folder + "/c.jpg", 640, 480, QColor(30, 200, 30));
        LoadAlbum(folder);
        BuildGalleryList(false);
        ASSERT_TRUE(RefreshGalleryList());
        RelayoutSheet();
        GetThumbnail(3, false);
        ASSERT_TRUE(Album.Gallery(3).ThumbMade);
        {
            ScopedWriteFault full(WriteFault::DiskFull, c.wholeTemporaryFolder ? TempPath() + "~GB" : JpegWorkFile(),
                                  c.passFirst);
            EXPECT_TRUE(SaveAlbum(folder).Closed());
        }
        AlbumInfo stored = ReadAlbumInfo(folder);
        ASSERT_EQ(stored.GalleryCount, 3);
        EXPECT_TRUE(stored.Gallery(1).ThumbMade);
        EXPECT_TRUE(stored.Gallery(2).ThumbMade);
        EXPECT_FALSE(stored.Gallery(3).ThumbMade);

        // The next opening makes the missing thumbnail and keeps the others.
        LoadAlbum(folder);
        EXPECT_GT(GetThumbnail(1, false).Image().pixelColor(40, 30).red(), 150);
        EXPECT_GT(GetThumbnail(3, false).Image().pixelColor(40, 30).green(), 150);
        EXPECT_TRUE(SaveAlbum(folder).Closed());
        EXPECT_TRUE(ReadAlbumInfo(folder).Gallery(3).ThumbMade);
    }
}

// A write that fails leaves the album file whole, says why, and keeps the album open
// with its edits, so that the user is told and a retry (once the disk has room) saves
// them; closing it unsaved is the caller's decision.
TEST_F(AlbumFileTest, FailedWritesLeaveTheAlbumFileWholeAndTheEditsOpenUntilTold) {
    OpenMakeThumbnailsClose(folder);
    const std::string before = ReadAll(folder + "/Browse.GBX");
    const struct {
        WriteFault fault;
        int error;
    } cases[] = {{WriteFault::ReadOnly, EROFS}, {WriteFault::DiskFull, ENOSPC}, {WriteFault::IoError, EIO}};
    for (const auto& c : cases) {
        LoadAlbum(folder);
        Album.Title = "not stored yet";
        {
            ScopedWriteFault failing(c.fault, folder + "/");
            const AlbumSaveResult result = SaveAlbum(folder);
            EXPECT_EQ(result.status, AlbumSaveStatus::WriteFailed);
            EXPECT_EQ(result.error, c.error);
            EXPECT_FALSE(result.Closed());
        }
        EXPECT_EQ(ReadAll(folder + "/Browse.GBX"), before);
        std::vector<DirectoryEntry> left = FindEntries(folder + "/*Browse.GBX*", AttrHidden);
        ASSERT_EQ(left.size(), 1u) << left.back().name;
        // Still open: the edits and the work files are there, and a retry saves them.
        EXPECT_EQ(Album.Title, "not stored yet");
        EXPECT_FALSE(JpegWorkFile().empty());
        EXPECT_EQ(SaveAlbum(folder).status, AlbumSaveStatus::Saved);
        EXPECT_EQ(ReadAlbumInfo(folder).Title, "not stored yet");
        // Let go of unsaved, the album writes nothing.
        LoadAlbum(folder);
        Album.Title = "let go";
        CloseAlbumUnsaved();
        EXPECT_TRUE(JpegWorkFile().empty());
        EXPECT_EQ(ReadAlbumInfo(folder).Title, "not stored yet");
        std::ofstream(folder + "/Browse.GBX", std::ios::binary) << before;
    }
}

// Two people (two settings folders) with the same album open: the second to close never
// writes over what the first stored; its album goes beside it, under a name no earlier
// copy has taken, and the caller learns where.
TEST_F(AlbumFileTest, AnAlbumFileChangedWhileOpenIsNeverWrittenOver) {
    OpenMakeThumbnailsClose(folder);
    for (int n = 1; n <= 2; ++n) {
        LoadAlbum(folder);
        Album.Title = "mine " + std::to_string(n);
        // Someone else saves the album meanwhile (a new file, as every save makes).
        AlbumInfo theirs = ReadAlbumInfo(folder);
        theirs.Title = "theirs";
        const std::string theirBytes = EncodeAlbumFile(theirs, "", AlbumExtra());
        ASSERT_TRUE(ReplaceFileContents(folder + "/Browse.GBX", theirBytes));
        const AlbumSaveResult result = SaveAlbum(folder);
        EXPECT_EQ(result.status, AlbumSaveStatus::KeptBeside);
        EXPECT_TRUE(result.Closed());
        EXPECT_EQ(result.keptAs, folder + "/Browse.GBX.conflict" + (n == 1 ? "" : ".2"));
        EXPECT_EQ(ReadAll(folder + "/Browse.GBX"), theirBytes);
        const std::string ours = ReadAll(result.keptAs);
        AlbumReader reader(ours);
        ASSERT_TRUE(reader.Skip(21));
        EXPECT_EQ(reader.ReadAlbumInfo().value_or(AlbumInfo()).Title, "mine " + std::to_string(n));
    }
    // An album file made while a folder without one was open counts the same.
    ASSERT_EQ(RemoveFile(folder + "/Browse.GBX"), true);
    LoadAlbum(folder);
    std::ofstream(folder + "/Browse.GBX", std::ios::binary) << "someone's new album file";
    EXPECT_EQ(SaveAlbum(folder).status, AlbumSaveStatus::KeptBeside);
    EXPECT_EQ(ReadAll(folder + "/Browse.GBX"), "someone's new album file");
}

TEST_F(AlbumFileTest, TheAlbumFileReplacesALinkAndNeverWritesThroughIt) {
    const std::string elsewhere = dir.path().toStdString() + "/original.bin";
    std::ofstream(elsewhere, std::ios::binary) << "someone else's file";
    ASSERT_EQ(symlink(elsewhere.c_str(), (folder + "/Browse.GBX").c_str()), 0);
    LoadAlbum(folder);
    EXPECT_TRUE(SaveAlbum(folder).Closed());
    EXPECT_EQ(ReadAll(elsewhere), "someone else's file");
    struct stat st {};
    ASSERT_EQ(lstat((folder + "/Browse.GBX").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_TRUE(ReadAlbumInfo(folder).Stored);
}

// Users keep copies beside the album file under names like our work files: opening
// and closing the album removes only new files a killed program of ours left.
TEST_F(AlbumFileTest, OpeningAnAlbumRemovesOnlyOurOwnLeftoversNeverTheUsersCopies) {
    OpenMakeThumbnailsClose(folder);
    const std::vector<std::string> users = {"Browse.GBX.backup", "Browse.GBX.123456", "Browse.GBX.a1B2c3",
                                            "Browse.GBX.zzzzzz", "Browse.GBX.damaged", "Browse.GBX.keep"};
    for (const std::string& name : users) std::ofstream(folder + "/" + name) << "the user's";
    std::ofstream(folder + "/.Browse.GBX.glimmerbox-new-a1B2c3") << "ours, left by a kill";
    // One that a writer still holds stays.
    int held = open((folder + "/.Browse.GBX.glimmerbox-new-Held01").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    LoadAlbum(folder);
    EXPECT_TRUE(SaveAlbum(folder).Closed());
    std::vector<std::string> names;
    for (const DirectoryEntry& e : FindEntries(folder + "/*Browse.GBX*", AttrHidden)) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = users;
    expected.push_back("Browse.GBX");
    expected.push_back(".Browse.GBX.glimmerbox-new-Held01");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    for (const std::string& name : users) EXPECT_EQ(ReadAll(folder + "/" + name), "the user's") << name;
    close(held);
}

TEST_F(AlbumFileTest, TruncatedSheetKeepsTheGalleriesButNotTheirThumbnails) {
    OpenMakeThumbnailsClose(folder);
    std::string file = ReadAll(folder + "/Browse.GBX");
    std::string record;
    EncodeAlbumInfo(ReadAlbumInfo(folder), record);
    std::ofstream(folder + "/Browse.GBX", std::ios::binary) << file.substr(0, 21 + record.size() + 10);
    LoadAlbum(folder);
    ASSERT_EQ(Album.GalleryCount, 2);
    EXPECT_EQ(Album.Gallery(1).Title, "a");
    EXPECT_FALSE(Album.Gallery(1).ThumbMade);
    EXPECT_TRUE(Album.SheetChanged);
    EXPECT_TRUE(SaveAlbum(folder).Closed());
}

TEST_F(AlbumFileTest, AlbumWithoutSheetKeepsItsExtraRecord) {
    // Such files come from a save whose JPEG encoding failed.
    AlbumInfo a = DefaultAlbumInfo(folder);
    a.Stored = true;
    a.SheetLength = 0;
    AlbumExtra e;
    e.LiveFilter = 13;
    e.StampRange = true;
    e.StampEnd = 46000.5;
    e.ShowTitle = true;
    e.PencilSize = 2;
    e.PencilColor = 5;
    std::ofstream(folder + "/Browse.GBX", std::ios::binary) << EncodeAlbumFile(a, "", e);
    LoadAlbum(folder);
    EXPECT_EQ(Extra, e);
    EXPECT_TRUE(SaveAlbum(folder).Closed());
    LoadAlbum(folder);
    EXPECT_EQ(Extra, e);
    EXPECT_TRUE(SaveAlbum(folder).Closed());
}

TEST_F(AlbumFileTest, ReadAlbumInfoPeeksWithoutCheckingTheSignature) {
    EXPECT_EQ(ReadAlbumInfo(folder), AlbumInfo());
    EXPECT_EQ(ReadAlbumInfo(folder + "/missing"), AlbumInfo());
    AlbumInfo a = DefaultAlbumInfo(folder);
    a.Title = "題";
    std::string bytes(21, 'x');
    EncodeAlbumInfo(a, bytes);
    std::ofstream(folder + "/Browse.GBX", std::ios::binary) << bytes;
    Album.Title = "current";
    EXPECT_EQ(ReadAlbumInfo(folder).Title, "題");
    EXPECT_EQ(Album.Title, "current");
}

TEST_F(AlbumFileTest, MissingAndReadOnlyFoldersLoseNothing) {
    // A folder that is gone opens as an empty album of its own and writes nothing.
    Album.Title = "previous album";
    std::string gone = folder + "/gone";
    LoadAlbum(gone);
    EXPECT_EQ(Album.Folder, gone);
    EXPECT_EQ(Album.GalleryCount, 0);
    EXPECT_NE(Album.Title, "previous album");
    EXPECT_EQ(SaveAlbum(gone).status, AlbumSaveStatus::FolderGone);
    CloseAlbumUnsaved();
    EXPECT_NE(access(gone.c_str(), F_OK), 0);

    // A folder that cannot be written keeps its album file as it was.
    OpenMakeThumbnailsClose(folder);
    std::string before = ReadAll(folder + "/Browse.GBX");
    chmod(folder.c_str(), 0555);
    // The superuser writes into read-only folders; the file layer then fails the
    // writes as a read-only folder would.
    std::optional<ScopedWriteFault> readOnly;
    if (access(folder.c_str(), W_OK) == 0) readOnly.emplace(WriteFault::ReadOnly, folder + "/");
    LoadAlbum(folder);
    Album.Title = "not stored";
    const AlbumSaveResult result = SaveAlbum(folder);
    EXPECT_EQ(result.status, AlbumSaveStatus::WriteFailed);
    EXPECT_TRUE(result.error == EACCES || result.error == EROFS) << result.error;
    CloseAlbumUnsaved();
    readOnly.reset();
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadAll(folder + "/Browse.GBX"), before);
}

// An album of more than the sheet's 512 cells: every gallery shows its own picture
// (never a black square), also after reopening and reordering; the album file stores as
// made only the galleries the sheet holds, and the others' thumbnails go beside it.
TEST_F(AlbumFileTest, EveryGalleryOfALargeAlbumHasItsRealThumbnail) {
    const QColor colours[] = {QColor(220, 30, 30), QColor(30, 30, 220), QColor(30, 200, 30)};
    auto colourOf = [&](const std::string& name) { return colours[std::stoi(name.substr(1)) % 3]; };
    auto shows = [](const QImage& thumbnail, QColor colour) {
        const QColor c = thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2);
        return std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60 &&
               std::abs(c.blue() - colour.blue()) < 60;
    };
    for (int count : {511, 513, 600}) {
        SCOPED_TRACE(count);
        QTemporaryDir big;
        const std::string path = big.path().toStdString();
        for (int i = 1; i <= count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "p%04d.jpg", i);
            WritePicture(path + "/" + name, 16, 12, colours[i % 3]);
        }
        LoadAlbum(path);
        BuildGalleryList(true);
        RelayoutSheet();
        for (int i = 1; i <= count; ++i) ASSERT_TRUE(shows(GetThumbnail(i, false).Image(), colours[i % 3])) << i;
        ASSERT_EQ(SaveAlbum(path).status, AlbumSaveStatus::Saved);

        const AlbumInfo stored = ReadAlbumInfo(path);
        for (int i = 1; i <= count; ++i) {
            EXPECT_EQ(stored.Gallery(i).ThumbMade, i <= 512) << i;
            if (i > 512) {
                EXPECT_EQ(stored.Gallery(i).CellTop, 0) << i;
            }
        }
        EXPECT_EQ(EntryNamedExists(path + "/.Browse.GBX.thumbs"), count > 512);

        // Reopened as the main window opens it: every thumbnail is there without a
        // decode, and the last gallery moved to the front brings its own along.
        LoadAlbum(path);
        BuildGalleryList(!Album.Stored);
        RelayoutSheet();
        for (int i = 1; i <= count; ++i) ASSERT_TRUE(Album.Gallery(i).ThumbMade) << i;
        std::rotate(Album.Galleries.begin(), Album.Galleries.end() - 1, Album.Galleries.end());
        RelayoutSheet();
        for (int i : {1, 2, 511, count - 1, count}) {
            EXPECT_TRUE(shows(GetThumbnail(i, true).Image(), colourOf(Album.Gallery(i).FileName))) << i;
        }
        ASSERT_EQ(SaveAlbum(path).status, AlbumSaveStatus::Saved);
        LoadAlbum(path);
        BuildGalleryList(!Album.Stored);
        RelayoutSheet();
        for (int i = 1; i <= count; ++i)
            ASSERT_TRUE(shows(GetThumbnail(i, false).Image(), colourOf(Album.Gallery(i).FileName))) << i;
        ASSERT_EQ(SaveAlbum(path).status, AlbumSaveStatus::Saved);
    }
}

// The last of 32,767 galleries: its cell would lie at row 4,095, beyond what a 16-bit
// CellTop says; it is kept outside the sheet and stored with no cell.
TEST_F(AlbumFileTest, TheLastOfTheMostGalleriesKeepsItsThumbnail) {
    LoadAlbum(folder);
    Album.Galleries.assign(0x7FFF, GalleryInfo());
    for (size_t i = 0; i < Album.Galleries.size(); ++i) Album.Galleries[i].FileName = "g" + std::to_string(i) + ".jpg";
    Album.Galleries.back().FileName = "a.jpg";
    Album.Galleries.back().FileStamp = ModifiedTime(folder + "/a.jpg").value_or(0) / 86400.0 + 25569;
    Album.GalleryCount = 0x7FFF;
    RelayoutSheet();
    const QColor centre = GetThumbnail(0x7FFF, false).Image().pixelColor(40, 30);
    EXPECT_GT(centre.red(), 150);
    ASSERT_EQ(SaveAlbum(folder).status, AlbumSaveStatus::Saved);
    const GalleryInfo stored = ReadAlbumInfo(folder).Gallery(0x7FFF);
    EXPECT_FALSE(stored.ThumbMade);
    EXPECT_EQ(stored.CellTop, 0);
    LoadAlbum(folder);
    EXPECT_TRUE(Album.Gallery(0x7FFF).ThumbMade);
    EXPECT_GT(GetThumbnail(0x7FFF, false).Image().pixelColor(40, 30).red(), 150);
    ASSERT_EQ(SaveAlbum(folder).status, AlbumSaveStatus::Saved);
}

class AlbumUrlTest : public AlbumFileTest {};

TEST_F(AlbumUrlTest, ShortcutFileIsChosenReadAndWritten) {
    Album.Folder = folder;
    EXPECT_EQ(AlbumUrlFile(), folder + "/Browse.URL");
    EXPECT_EQ(ReadAlbumUrl(), "");
    ASSERT_TRUE(WriteAlbumUrl("https://example.org/写真/"));
    EXPECT_EQ(ReadAll(folder + "/Browse.URL"), "[InternetShortcut]\r\nURL=https://example.org/\x8e\xca\x90\x5e/\r\n");
    EXPECT_EQ(ReadAlbumUrl(), "https://example.org/写真/");

    std::remove((folder + "/Browse.URL").c_str());
    std::ofstream(folder + "/Trip.url") << "[InternetShortcut]\r\nURL=http://a/\r\nIconIndex=3\r\n";
    EXPECT_EQ(AlbumUrlFile(), folder + "/Trip.url");
    ASSERT_TRUE(WriteAlbumUrl("http://b/" + std::string(300, 'x')));
    EXPECT_EQ(ReadAlbumUrl().size(), 254u);
    EXPECT_NE(ReadAll(folder + "/Trip.url").find("IconIndex=3"), std::string::npos);

    AppSettings.NonCreatableStream = true;
    ASSERT_TRUE(WriteAlbumUrl("http://never/"));
    EXPECT_EQ(ReadAlbumUrl().substr(0, 9), "http://b/");
}

// A shortcut file of the album folder that is a link to a file elsewhere (a hostile
// album from a stranger): the address is written in place of the link, never through it.
TEST_F(AlbumUrlTest, AShortcutThatIsALinkIsReplacedNeverWrittenThrough) {
    const std::string elsewhere = dir.path().toStdString() + "/elsewhere.txt";
    std::ofstream(elsewhere, std::ios::binary) << "someone else's file\n";
    ASSERT_EQ(symlink(elsewhere.c_str(), (folder + "/Browse.URL").c_str()), 0);
    Album = DefaultAlbumInfo(folder);
    ASSERT_TRUE(WriteAlbumUrl("https://example.org/"));
    EXPECT_EQ(ReadAll(elsewhere), "someone else's file\n");
    struct stat st {};
    ASSERT_EQ(lstat((folder + "/Browse.URL").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadAlbumUrl(), "https://example.org/");
}

} // namespace
} // namespace gb
