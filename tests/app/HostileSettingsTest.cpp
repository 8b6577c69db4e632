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
#include <sys/stat.h>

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
void Exit() {
    SavePluginList();
    SaveLibraryList();
    SaveSettings();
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
        RemoveFile(SettingsFile());
        RemoveFile(LibraryListFile());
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
        {"a smaller count reads that many", "[Favorite]\r\nFamily=1\r\n", 1, 0, 0},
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
        Exit();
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
    // good; neither is read, and neither is written over at exit.
    for (const std::string& path : {SettingsFile(), LibraryListFile()}) {
        SCOPED_TRACE(path);
        Clear();
        ASSERT_TRUE(WriteFileBytes(SettingsFile(), "[Favorite]\r\nFamily=2\r\n"));
        RemoveFile(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        Start();
        Exit();
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        RemoveFile(path);
    }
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
            Exit();
        }
        Start();
        EXPECT_EQ(AppSettings.Favorites.Texts, (std::vector<std::string>{"旅行", "/写真/京都"}));
        EXPECT_EQ(AppSettings.History.List, (std::vector<std::string>{"/a", "/b"}));
        ASSERT_EQ(Plugins.Entries.size(), 1u);
        Exit();
        EXPECT_EQ(SavedLibrary(), (std::vector<std::string>{"旅行", "/写真/京都"}));
    }
}

} // namespace
} // namespace gb
