// File names a user, a camera or another system may give pictures: names with the
// characters of patterns, names code page 932 cannot hold, names whose bytes are not
// UTF-8. Each stays a gallery that shows, keeps its place and title through the album
// file, and erasing it takes exactly that file to the trash.
#include "AlbumTestSupport.h"
#include "album/AlbumFileFormat.h"
#include "album/ExactNames.h"
#include "album/GeneralAlbum.h"
#include "album/GeneralSheet.h"
#include "platform/Conventions.h"
#include "platform/DirectorySearch.h"
#include "platform/FileIO.h"
#include "settings/AppSettings.h"
#include "shell/GeneralWin32ExAPI.h"
#include "shell/services/ClassShell.h"
#include "platform/ProgramState.h"

#include <QBuffer>
#include <QDir>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace gb {
namespace {

std::string Jpeg(QColor colour) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes.toStdString();
}

// Every file name of a folder, as bytes (Qt cannot spell names that are not UTF-8).
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const DirectoryEntry& e : FindEntries(folder + "/*", AttrHidden)) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}

class HostileNamesTest : public ::testing::Test {
protected:
    ScopedProgramState state_;
    void SetUp() override {
        AppSettings.Quality = 50;
        // The trash lives in the test's own data folder, on the album's file system.
        qputenv("XDG_DATA_HOME", QDir(dir.path()).filePath("data").toUtf8());
    }
    void TearDown() override {
        if (!Album.Folder.empty()) (void)SaveAlbum(Album.Folder);
        qunsetenv("XDG_DATA_HOME");
        // Qt cannot remove what it cannot spell.
        std::error_code error;
        std::filesystem::remove_all(dir.path().toStdString(), error);
    }
    // A new album folder holding the innocent pictures and `hostile`.
    std::string Folder(const std::string& hostile) {
        const std::string folder = dir.path().toStdString() + "/album" + std::to_string(++made);
        mkdir(folder.c_str(), 0755);
        for (const char* name : {"what1.jpg", "whatX.jpg", "caf1.jpg", "cafe.jpg", "cafè.jpg", "a.jpg"})
            EXPECT_TRUE(WriteFileBytes(folder + "/" + name, Jpeg(QColor(40, 40, 200))));
        EXPECT_TRUE(WriteFileBytes(folder + "/" + hostile, Jpeg(QColor(220, 20, 20))));
        return folder;
    }
    static int IndexOf(const std::string& name) {
        for (int i = 1; i <= Album.GalleryCount; ++i)
            if (Album.Gallery(i).FileName == name) return i;
        return 0;
    }
    QTemporaryDir dir;
    int made = 0;
};

TEST_F(HostileNamesTest, EachNameStaysItsOwnGalleryAndErasingTakesOnlyItsFile) {
    struct Case {
        const char* what;
        std::string name;
    } cases[] = {
        {"a question mark", "what?.jpg"},
        {"a star", "*.jpg"},
        {"brackets", "[a].jpg"},
        {"an accent code page 932 lacks", "café.jpg"},
        {"an emoji", "🌸.jpg"},
        {"Shift_JIS bytes", "\x8D\xF7.jpg"},
        {"Latin-1 bytes", "caf\xE9.jpg"},
        {"a backslash", "a\\b.jpg"},
        {"a line break", "two\nlines.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = Folder(c.name);
        const std::vector<std::string> before = FilesIn(folder);

        // A new album, its thumbnails made, a title of the user's, closed.
        LoadAlbum(folder);
        BuildGalleryList(true);
        RelayoutSheet();
        for (int i = 1; i <= Album.GalleryCount; ++i) GetThumbnail(i, false);
        const int index = IndexOf(c.name);
        ASSERT_GT(index, 0);
        EXPECT_TRUE(Album.Gallery(index).ThumbMade);
        Album.Gallery(index).Title = "題 ☕";
        const std::vector<std::string> order = [] {
            std::vector<std::string> names;
            for (const GalleryInfo& g : Album.Galleries) names.push_back(g.FileName);
            return names;
        }();
        ASSERT_TRUE(SaveAlbum(folder).Closed());

        // The album file keeps its code-page-932 layout: the name as it stores.
        std::string file = *ReadFileBytes(AlbumFilePath(folder));
        AlbumReader reader(file);
        reader.Skip(AlbumSignature().size());
        std::optional<AlbumInfo> stored = reader.ReadAlbumInfo();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->Gallery(index).FileName, StoredText(c.name));

        // Opened again: the same gallery in the same place, with its title and its
        // thumbnail, and a refresh finds nothing changed.
        LoadAlbum(folder);
        ASSERT_EQ(IndexOf(c.name), index);
        EXPECT_EQ(Album.Gallery(index).Title, "題 ☕");
        EXPECT_TRUE(Album.Gallery(index).ThumbMade);
        BuildGalleryList(false);
        EXPECT_FALSE(RefreshGalleryList());
        ASSERT_EQ(IndexOf(c.name), index);
        // The full picture shows: the red one.
        Picture picture = LoadPictureFile(folder + "/" + Album.Gallery(index).FileName, false).picture;
        ASSERT_FALSE(picture.IsEmpty());
        EXPECT_GT(picture.Image().pixelColor(10, 10).red(), 150);

        // Erasing it, as the album editor does, trashes exactly that file.
        ClassShell shell;
        shell.Trash(folder + "/" + Album.Gallery(index).FileName, true);
        std::vector<std::string> left = before;
        ASSERT_NE(std::find(left.begin(), left.end(), c.name), left.end());
        left.erase(std::find(left.begin(), left.end(), c.name));
        std::vector<std::string> now = FilesIn(folder);
        now.erase(std::remove_if(now.begin(), now.end(), [](const std::string& n) { return n[0] == '.' || n == "Browse.GBX"; }),
                  now.end());
        EXPECT_EQ(now, left);
        BuildGalleryList(false);
        EXPECT_TRUE(RefreshGalleryList());
        EXPECT_EQ(IndexOf(c.name), 0);
        EXPECT_EQ(Album.GalleryCount, int16_t(order.size() - 1));
        ASSERT_TRUE(SaveAlbum(folder).Closed());
    }
}

TEST_F(HostileNamesTest, AFifoOrAFolderNamedLikeAPictureIsNoGallery) {
    // A gallery is opened to be shown; a FIFO would block that for good.
    const std::string folder = Folder("b.jpg");
    ASSERT_EQ(mkfifo((folder + "/pipe.jpg").c_str(), 0600), 0);
    mkdir((folder + "/folder.jpg").c_str(), 0755);
    LoadAlbum(folder);
    BuildGalleryList(true);
    EXPECT_EQ(IndexOf("pipe.jpg"), 0);
    EXPECT_EQ(IndexOf("folder.jpg"), 0);
    EXPECT_GT(IndexOf("b.jpg"), 0);
    // Nor does a refresh add it.
    (void)RemoveFile(folder + "/pipe.jpg");
    BuildGalleryList(false);
    ASSERT_EQ(mkfifo((folder + "/pipe2.jpg").c_str(), 0600), 0);
    EXPECT_FALSE(RefreshGalleryList());
    EXPECT_EQ(IndexOf("pipe2.jpg"), 0);
}

TEST_F(HostileNamesTest, ALossyNameWithoutItsCompanionFindsOnlyTheOneFileOfItsTime) {
    // An album written before the names were kept beside it: "café.jpg" and "cafè.jpg"
    // both stored as "caf?.jpg". Only a file that stores as that name and has the
    // gallery's time is taken, and only when there is exactly one.
    const std::string folder = Folder("café.jpg");
    test::SetModified(folder + "/café.jpg", 1700000000);
    test::SetModified(folder + "/cafè.jpg", 1700000100);
    auto writeAlbum = [&](double stamp) {
        AlbumInfo a = DefaultAlbumInfo(folder);
        a.Stored = true;
        GalleryInfo g;
        g.Title = "caf?";
        g.FileName = "caf?.jpg";
        g.FileStamp = stamp;
        a.Galleries = {g};
        a.GalleryCount = 1;
        a.CurrentGallery = 1;
        ASSERT_TRUE(WriteFileBytes(AlbumFilePath(folder), EncodeAlbumFile(a, "", AlbumExtra())));
        (void)RemoveFile(ExactNamesFile(folder));
    };

    writeAlbum(DateFromTime(1700000100));
    LoadAlbum(folder);
    EXPECT_EQ(Album.Gallery(1).FileName, "cafè.jpg");
    ASSERT_TRUE(SaveAlbum(folder).Closed());

    // Two candidates of the same time, or none: the name stays and names no file.
    test::SetModified(folder + "/café.jpg", 1700000100);
    for (double stamp : {DateFromTime(1700000100), DateFromTime(1600000000)}) {
        writeAlbum(stamp);
        LoadAlbum(folder);
        EXPECT_EQ(Album.Gallery(1).FileName, "caf?.jpg");
        ClassShell().Trash(folder + "/" + Album.Gallery(1).FileName, true);
        EXPECT_TRUE(FileExists(folder + "/café.jpg"));
        EXPECT_TRUE(FileExists(folder + "/cafè.jpg"));
        ASSERT_TRUE(SaveAlbum(folder).Closed());
    }

    // A companion line for another text, or one that no longer stores as the name,
    // is passed over.
    writeAlbum(DateFromTime(1600000000));
    ASSERT_TRUE(WriteFileBytes(ExactNamesFile(folder), "Glimmerbox exact names 1\n1 F " + std::string("612e6a7067") + "\n")); // "a.jpg"
    LoadAlbum(folder);
    EXPECT_EQ(Album.Gallery(1).FileName, "caf?.jpg");
    ASSERT_TRUE(SaveAlbum(folder).Closed());
}

// An album file that names galleries outside its folder (copied from a stranger): such a
// gallery is no gallery of the album. It is left out when the album is read, so the
// editor never lists the outside picture as the album's own, nor sends it to the trash.
TEST(HostileAlbumFile, GalleriesNamedOutsideTheFolderAreLeftOut) {
    ScopedProgramState state;
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString(), folder = root + "/album";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    ASSERT_TRUE(WriteFileBytes(root + "/victim.jpg", Jpeg(QColor(200, 0, 0))));
    ASSERT_TRUE(WriteFileBytes(folder + "/ok.jpg", Jpeg(QColor(0, 200, 0))));
    AlbumInfo hostile = DefaultAlbumInfo(folder);
    hostile.Stored = true;
    for (const char* name : {"../victim.jpg", "ok.jpg", "/etc/passwd", "sub/x.jpg", "..", "."}) {
        GalleryInfo g;
        g.FileName = name;
        g.Title = name;
        hostile.Galleries.push_back(g);
    }
    hostile.GalleryCount = int16_t(hostile.Galleries.size());
    hostile.CurrentGallery = 1;
    ASSERT_TRUE(WriteFileBytes(folder + "/Browse.GBX", EncodeAlbumFile(hostile, "", AlbumExtra())));

    EXPECT_EQ(ReadAlbumInfo(folder).GalleryCount, 1);
    LoadAlbum(folder);
    ASSERT_EQ(Album.GalleryCount, 1);
    EXPECT_EQ(Album.Gallery(1).FileName, "ok.jpg");
    EXPECT_EQ(Album.CurrentGallery, 1);
    EXPECT_EQ(GalleryFile(folder, Album.Gallery(1)), folder + "/ok.jpg");
    GalleryInfo outside;
    outside.FileName = "../victim.jpg";
    EXPECT_EQ(GalleryFile(folder, outside), "");
    ASSERT_TRUE(SaveAlbum(folder).Closed());
    EXPECT_TRUE(FileExists(root + "/victim.jpg"));
}

} // namespace
} // namespace gb
