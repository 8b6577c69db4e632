// Settings files a hostile user, a crash or another editor leave behind: every start
// reads them without hanging or losing a list, and the next exit writes them back
// whole. The start and the exit run as the main window runs them.
#include "library/GeneralLibrary.h"
#include "library/LibraryListFormat.h"
#include "platform/Cp932.h"
#include "platform/FileIO.h"
#include "platform/FileReplace.h"
#include "plugins/GeneralPlugin.h"
#include "settings/AppSettings.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace gb {
namespace {

// RestoreState's reads and StoreState's writes, in their order.
void Start() {
    AppSettings = AppSettingsRecord();
    Plugins = PluginRegistry();
    LoadSettings();
    LoadLibraryList();
    LoadPluginList();
}
// True when every write reached the disk (each is tried, as the main window does).
bool Exit() {
    const bool plugins = SavePluginList();
    const bool library = SaveLibraryList();
    const bool settings = SaveSettings();
    return plugins && library && settings;
}

std::vector<std::string> SavedLibrary() {
    std::vector<std::string> texts;
    std::optional<std::string> bytes = ReadFileBytes(LibraryListFile());
    if (bytes)
        for (const LibraryEntry& e : LibraryListFormat::Parse(*bytes)) texts.push_back(e.Text);
    return texts;
}

const char kTwoAlbums[] = "-1,\"旅行\"\r\n0,\"/写真/京都\"\r\n";

class HostileSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        (void)RemoveFile(SettingsFile());
        (void)RemoveFile(LibraryListFile());
    }
};

TEST_F(HostileSettingsTest, DamagedAndOversizedCountsNeverEmptyOrPadALibrary) {
    struct Case {
        const char* what;
        std::string ini;
        size_t library;   // entries after a start and an exit
        int16_t history;  // history entries read
        size_t plugins;   // plug-ins registered
    } cases[] = {
        {"no count at all (a crash left it out)", "[Main]\r\nX=1\r\n", 2, 0, 0},
        {"binary junk", std::string("\x00\xff\xfe\x89PNG\x1a\n\x00[Fav\x00", 16) + "\r\nFamily\x01=2", 2, 0, 0},
        {"a negative count", "[Favorite]\r\nFamily=-3\r\n", 2, 0, 0},
        {"a count beyond 16 bits", "[Favorite]\r\nFamily=70000\r\n", 2, 0, 0},
        {"a count with junk after it", "[Favorite]\r\nFamily=2x\r\n", 2, 0, 0},
        {"a count the file does not back", "[Favorite]\r\nFamily=32767\r\n", 2, 0, 0},
        {"a smaller count (a crash between the two writes) never shrinks the list", "[Favorite]\r\nFamily=1\r\n", 2, 0, 0},
        {"only CR line ends", "[Favorite]\rFamily=2\r[History]\rRecent=1\r1=/a\r", 2, 1, 0},
        {"a history count beyond its keys", "[History]\r\nRecent=32767\r\n1=/a\r\n", 2, 1, 0},
        {"a history without a readable count", "[History]\r\nRecent=-1\r\n1=/a\r\n2=/b\r\n", 2, 2, 0},
        {"a history gap reads empty", "[History]\r\nRecent=3\r\n1=/a\r\n3=/c\r\n", 2, 3, 0},
        {"plug-ins counted without entries", "[Plugin]\r\nPlugins=32767\r\n", 2, 0, 0},
        {"plug-ins without a readable count", "[Plugin]\r\nPlugins=many\r\n1=/p/a.spi\r\n", 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileBytes(SettingsFile(), c.ini));
        ASSERT_TRUE(WriteFileBytes(LibraryListFile(), Cp932(kTwoAlbums)));
        Start();
        EXPECT_EQ(AppSettings.Favorites.Count, int16_t(c.library));
        EXPECT_EQ(AppSettings.History.Count, c.history);
        EXPECT_EQ(Plugins.Entries.size(), c.plugins);
        EXPECT_TRUE(Exit());
        EXPECT_EQ(SavedLibrary().size(), c.library);
        // The next start reads back exactly what this exit wrote.
        Start();
        EXPECT_EQ(AppSettings.Favorites.Count, int16_t(c.library));
        EXPECT_EQ(AppSettings.History.Count, c.history);
        EXPECT_EQ(Plugins.Entries.size(), c.plugins);
    }
}

TEST_F(HostileSettingsTest, SettingsFilesThatAreNoFilesNeitherHangNorAreReplaced) {
    // A FIFO in place of the settings file or the list file would block open() for
    // good; neither is read, and neither is written over at exit. A settings file
    // that cannot be written is a failure the caller learns of; a list file that was
    // not read is left as it is, with its count in the settings.
    struct Case {
        std::string path;
        bool written;
    } cases[] = {{SettingsFile(), false}, {LibraryListFile(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Clear();
        ASSERT_TRUE(WriteFileBytes(SettingsFile(), "[Favorite]\r\nFamily=2\r\n"));
        (void)RemoveFile(c.path);
        ASSERT_EQ(mkfifo(c.path.c_str(), 0600), 0);
        Start();
        EXPECT_EQ(Exit(), c.written);
        struct stat st {};
        ASSERT_EQ(lstat(c.path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        if (c.written) {
            EXPECT_NE(ReadFileBytes(SettingsFile())->find("Family=2"), std::string::npos);
        }
        (void)RemoveFile(c.path);
    }
}

// A list file that cannot be read in one run (no permission, an I/O error) is neither
// emptied by that run nor by the next: its count stays in the settings, the file as it
// was, and the run after reads every entry.
TEST_F(HostileSettingsTest, AnUnreadableListKeepsItsEntriesAndItsCount) {
    ASSERT_TRUE(WriteFileBytes(SettingsFile(), "[Favorite]\r\nFamily=2\r\n"));
    // A list that is there but cannot be read, for any user (the superuser reads a
    // file without permissions): a folder in its place.
    ASSERT_EQ(mkdir(LibraryListFile().c_str(), 0755), 0);
    Start();
    EXPECT_NE(LibraryListReadError(), 0);
    EXPECT_EQ(AppSettings.Favorites.Count, 0);
    EXPECT_TRUE(Exit());
    EXPECT_NE(ReadFileBytes(SettingsFile())->find("Family=2"), std::string::npos);
    // The fault passes: the next run reads every entry.
    ASSERT_EQ(rmdir(LibraryListFile().c_str()), 0);
    ASSERT_TRUE(WriteFileBytes(LibraryListFile(), Cp932(kTwoAlbums)));
    Start();
    EXPECT_EQ(LibraryListReadError(), 0);
    EXPECT_EQ(AppSettings.Favorites.Texts, (std::vector<std::string>{"旅行", "/写真/京都"}));
    EXPECT_TRUE(Exit());
    EXPECT_EQ(SavedLibrary(), (std::vector<std::string>{"旅行", "/写真/京都"}));
}

TEST_F(HostileSettingsTest, AnExitCutShortAtAnyWriteLosesNoList) {
    const std::string ini = "[Main]\r\nX=5\r\n[History]\r\nRecent=2\r\n1=/a\r\n2=/b\r\n[Favorite]\r\nFamily=2\r\n"
                            "[Plugin]\r\nPlugins=1\r\n1=/p/a.spi\r\n";
    // The program dies after `survive` writes of its exit (three when each file is
    // written once). Every later start still has every list.
    for (int survive = 0; survive <= 40; ++survive) {
        SCOPED_TRACE(survive);
        ASSERT_TRUE(WriteFileBytes(SettingsFile(), ini));
        ASSERT_TRUE(WriteFileBytes(LibraryListFile(), Cp932(kTwoAlbums)));
        Start();
        {
            ScopedWriteFault killed(WriteFault::IoError, "", survive);
            (void)Exit(); // the writes after the kill fail
        }
        Start();
        EXPECT_EQ(AppSettings.Favorites.Texts, (std::vector<std::string>{"旅行", "/写真/京都"}));
        EXPECT_EQ(AppSettings.History.List, (std::vector<std::string>{"/a", "/b"}));
        ASSERT_EQ(Plugins.Entries.size(), 1u);
        EXPECT_TRUE(Exit());
        EXPECT_EQ(SavedLibrary(), (std::vector<std::string>{"旅行", "/写真/京都"}));
    }
}

} // namespace
} // namespace gb
