/*
 * Tests for the text helpers (search, reverse, replace, join, split) under binary or case-folding
 * comparison. They also cover file checks and path spelling on a temporary folder tree, temporary
 * names taken from TMPDIR, and system colour codes taken from the Qt desktop palette.
 */
#include "shell/GeneralWin32ExAPI.h"
#include "platform/draw/ColorRef.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace gb {
namespace {

TEST(FindLast, FindsTheLastOccurrenceFromStart) {
    struct Case {
        long start;
        const char* text;
        const char* find;
        int compare;
        long expected;
    } cases[] = {
        {1, "C:/a/b.jpg", "/", BinaryCompare, 5},
        {6, "C:/a/b.jpg", "/", BinaryCompare, 0},
        {5, "C:/a/b.jpg", "/", BinaryCompare, 5},
        {1, "/photos/Browse.GBX", "browse.gbx", BinaryCompare, 0},
        {1, "/photos/Browse.GBX", "browse.gbx", TextCompare, 9},
        {1, "abcabc", "abc", BinaryCompare, 4},
        {1, "", "/", BinaryCompare, 0},
        {1, "/写真/旅行", "/", BinaryCompare, 8}, // byte positions in UTF-8
    };
    // Positions are 1-based bytes, and 0 means no match. The result is the last match at or after
    // start: in "C:/a/b.jpg" the slashes are at 3 and 5, so starts 1 and 5 give 5, and start 6
    // gives 0.
    for (const Case& c : cases) EXPECT_EQ(FindLast(c.start, c.text, c.find, c.compare), c.expected) << c.text;
}

TEST(TextHelpers, ReverseReplaceJoinSplit) {
    EXPECT_EQ(ReverseText("abc"), "cba");
    // Reverses by character, not by byte, so the multi-byte characters stay whole.
    EXPECT_EQ(ReverseText("写真a"), "a真写");
    // The output is not searched again: "aaaa" holds two separate "aa" matches, and each becomes
    // "a".
    EXPECT_EQ(ReplaceAll("aaaa", "aa", "a", BinaryCompare), "aa");
    EXPECT_EQ(ReplaceAll("Photo.JPG", "jpg", "png", TextCompare), "Photo.png");
    EXPECT_EQ(ReplaceAll("Photo.JPG", "jpg", "png", BinaryCompare), "Photo.JPG");
    EXPECT_EQ(ReplaceAll("ＡＢａｂ", "ａ", "x", TextCompare), "xＢxｂ"); // full-width letters fold too
    EXPECT_EQ(JoinList({"a", "b", "c"}, ","), "a,b,c");
    EXPECT_EQ(JoinList({"only"}, ","), "only");
    // An empty text still splits into one empty piece, and two separators in a row give an empty
    // piece between them.
    EXPECT_EQ(SplitList("", ",", BinaryCompare), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitList("a,,b", ",", BinaryCompare), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitList("abc", ",", BinaryCompare), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(SplitList("1X2x3", "x", TextCompare), (std::vector<std::string>{"1", "2", "3"}));
}

class FileHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        // The QTemporaryDir member is built with the fixture, before SetUp runs, and it deletes
        // the tree when the fixture is destroyed.
        root = dir.path().toStdString();
        std::ofstream(root + "/file.jpg") << "x";
        std::ofstream(root + "/.hidden.jpg") << "x";
        mkdir((root + "/Folder").c_str(), 0755);
        mkdir((root + "/.hiddenfolder").c_str(), 0755);
        mkdir((root + "/Folder/Deep Name").c_str(), 0755);
        std::ofstream(root + "/Folder/Deep Name/Picture.JPG") << "x";
    }
    QTemporaryDir dir;
    std::string root;
};

// PathExists skips names that start with a dot. Its wildcard matches without regard to case:
// "*.JPG" finds file.jpg. EntryExists counts hidden entries, and FileExists counts hidden files
// but not folders.
TEST_F(FileHelpers, ExistenceTestsTellHiddenEntriesAndFolders) {
    EXPECT_TRUE(PathExists(root + "/file.jpg"));
    EXPECT_TRUE(PathExists(root + "/Folder"));
    EXPECT_FALSE(PathExists(root + "/.hidden.jpg"));
    EXPECT_TRUE(PathExists(root + "/*.JPG"));
    EXPECT_FALSE(PathExists(root + "/missing"));

    EXPECT_TRUE(EntryExists(root + "/.hiddenfolder"));
    EXPECT_TRUE(EntryExists(root + "/.hidden.jpg"));

    EXPECT_TRUE(FileExists(root + "/.hidden.jpg"));
    EXPECT_FALSE(FileExists(root + "/Folder"));
    EXPECT_FALSE(FileExists(root + "/.hiddenfolder"));
}

TEST_F(FileHelpers, LongPathOfSpellsNamesAsTheFileSystemDoes) {
    EXPECT_EQ(LongPathOf(root + "/folder/deep name/picture.jpg"), root + "/Folder/Deep Name/Picture.JPG");
    EXPECT_EQ(LongPathOf(root + "/Folder"), root + "/Folder");
    EXPECT_EQ(LongPathOf(root + "/.hiddenfolder"), root + "/.hiddenfolder");
    // A missing component leaves an empty name in its place.
    EXPECT_EQ(LongPathOf(root + "/nothing/Folder"), root + "//");
    EXPECT_EQ(ShortPathOf(root + "/Folder"), root + "/Folder");
    EXPECT_EQ(ShortPathOf(root + "/nothing"), "");
}

TEST_F(FileHelpers, TempFolderAndTempFileName) {
    std::string old = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", (root + "/").c_str(), 1);
    EXPECT_EQ(TempFolder(), root);
    setenv("TMPDIR", "/", 1);
    EXPECT_EQ(TempFolder(), ""); // the root: callers add "/" themselves
    // TMPDIR is put back so later tests see the same environment.
    if (old.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", old.c_str(), 1);

    std::string made = TempFileName(root, "~GB");
    ASSERT_FALSE(made.empty());
    // rfind at position 0 tests that the name starts with this prefix.
    EXPECT_EQ(made.rfind(root + "/~GB", 0), 0u);
    EXPECT_TRUE(FileExists(made));
    EXPECT_NE(TempFileName(root, "~GB"), made);
    EXPECT_EQ(TempFileName(root + "/missing", "~GB"), "");
}

TEST(SystemColor, CodesWithTheHighBitAreSystemColours) {
    // A code without the high bit is returned as the colour itself.
    EXPECT_EQ(SystemColor(0x00123456), 0x00123456u);
    uint32_t face = SystemColor(ColorButtonFace);
    EXPECT_EQ(face & 0xFF000000u, 0u);
    EXPECT_NE(SystemColor(ColorWindow), SystemColor(ColorWindowText));

    // Each code takes its colour from the desktop's palette.
    const QPalette palette = QGuiApplication::palette();
    const struct {
        SystemColour code;
        QColor colour;
    } cases[] = {
        {ColorButtonFace, palette.color(QPalette::Button)},  {ColorButtonText, palette.color(QPalette::ButtonText)},
        {ColorWindow, palette.color(QPalette::Base)},        {ColorWindowText, palette.color(QPalette::Text)},
        {ColorScrollBar, palette.color(QPalette::Mid)},      {ColorHotTrack, palette.color(QPalette::Link)},
        {ColorGrayText, palette.color(QPalette::Disabled, QPalette::Text)},
    };
    // FromQRgb puts the palette colour into the same form that SystemColor returns, so the two
    // compare directly.
    for (const auto& c : cases) EXPECT_EQ(SystemColor(c.code), FromQRgb(c.colour.rgb())) << std::hex << c.code;
    EXPECT_EQ(GetSysColor(25), 0u); // an index the platform does not have
}

} // namespace
} // namespace gb
