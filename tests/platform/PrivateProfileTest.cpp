/*
 * Tests the profile-file reader and writer. A fixture gives each test a new temporary folder and a
 * path inside it, plus helpers that read or write the file's raw bytes and read a string through
 * GetPrivateProfileStringA. Each test writes a starting file directly, calls the profile
 * functions, and compares either the returned values or the file's exact bytes. Together they
 * cover file creation, matching names without letter case, removal, buffer limits, integer
 * parsing, files that cannot be read, line ends, a byte-order mark and double-byte names.
 */
#include "platform/PrivateProfile.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>

namespace gb {
namespace {

class PrivateProfileTest : public ::testing::Test {
protected:
    // Returns the file's bytes unchanged, so that comparisons see CR LF exactly; a missing file
    // reads as an empty string.
    std::string Read() const {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& data) const { std::ofstream(file, std::ios::binary) << data; }
    // With the default size of 255, at most 254 bytes come back, as
    // ReadsAtMostBufferSizeMinusOneBytes shows.
    std::string Get(const char* section, const char* key, const char* def = "", size_t size = 255) const {
        return GetPrivateProfileStringA(section, key, def, size, file);
    }

    QTemporaryDir dir;
    // This member needs `dir` to be made first, and members are initialized in the order they are
    // declared, so `dir` must stay above it.
    std::string file = dir.filePath("test.ini").toStdString();
};

TEST_F(PrivateProfileTest, CreatesTheFileOnFirstWriteWithCrLf) {
    EXPECT_EQ(Get("Main", "X", "dflt"), "dflt");
    ASSERT_TRUE(WritePrivateProfileStringA("Main", "X", "12", file));
    ASSERT_TRUE(WritePrivateProfileStringA("Main", "Y", "-3", file));
    ASSERT_TRUE(WritePrivateProfileStringA("Other", "Z", "a b", file));
    // A new file gets CR LF line ends, and sections are appended in the order of their first
    // write.
    EXPECT_EQ(Read(), "[Main]\r\nX=12\r\nY=-3\r\n[Other]\r\nZ=a b\r\n");
    EXPECT_EQ(GetPrivateProfileIntA("Main", "Y", 7, file), -3);
}

TEST_F(PrivateProfileTest, MatchesNamesWithoutLetterCaseAndTrimsBlanks) {
    Write("[main]\nqUickViewer = yes \n KEY2=\"quoted value\"\n");
    EXPECT_EQ(Get("MAIN", "QuickViewer"), "yes");
    EXPECT_EQ(Get("Main", "key2"), "quoted value");
    ASSERT_TRUE(WritePrivateProfileStringA("MAIN", "QUICKVIEWER", "NO", file));
    EXPECT_EQ(Get("main", "quickviewer"), "NO");
    // Only the value changes: the stored key keeps its spelling, the other key keeps its leading
    // blank, and every line end becomes CR LF.
    EXPECT_EQ(Read(), "[main]\r\nqUickViewer=NO\r\n KEY2=\"quoted value\"\r\n");
}

TEST_F(PrivateProfileTest, WritingKeepsCommentsAndOtherSections) {
    Write("; settings\r\n[A]\r\n; about a\r\nk=1\r\n\r\n[B]\r\nk=2\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "n", "new", file));
    ASSERT_TRUE(WritePrivateProfileStringA("C", "k", "3", file));
    // A new key goes after the section's last key, ahead of the blank line; a new section goes at
    // the end of the file.
    EXPECT_EQ(Read(), "; settings\r\n[A]\r\n; about a\r\nk=1\r\nn=new\r\n\r\n[B]\r\nk=2\r\n[C]\r\nk=3\r\n");
}

TEST_F(PrivateProfileTest, WriteWithoutKeyRemovesSectionAndWithoutValueTheKey) {
    Write("[History]\r\nRecent=2\r\n1=a\r\n5=stale\r\n[Main]\r\nX=1\r\nY=2\r\n");
    // A missing key removes the whole section, whose name is matched without letter case.
    ASSERT_TRUE(WritePrivateProfileStringA("history", std::nullopt, std::nullopt, file));
    ASSERT_TRUE(WritePrivateProfileStringA("Main", "x", std::nullopt, file));
    EXPECT_EQ(Read(), "[Main]\r\nY=2\r\n");
    // Removing what is not there leaves a missing file missing.
    QTemporaryDir other;
    std::string none = other.filePath("none.ini").toStdString();
    EXPECT_TRUE(WritePrivateProfileStringA("S", std::nullopt, std::nullopt, none));
    struct stat st {};
    EXPECT_NE(stat(none.c_str(), &st), 0);
}

TEST_F(PrivateProfileTest, ReadsAtMostBufferSizeMinusOneBytes) {
    Write("[S]\r\nlong=" + std::string(300, 'x') + "\r\n");
    EXPECT_EQ(Get("S", "long").size(), 254u);
    // "  default  " is trimmed to "default", and a size of 4 leaves room for 3 bytes, so the
    // result is "def".
    EXPECT_EQ(Get("S", "missing", "  default  ", 4), "def"); // the default is trimmed, then cut
}

TEST_F(PrivateProfileTest, IntegerReadingFollowsThePlatform) {
    Write("[S]\r\na=42abc\r\nb= -17\r\nc=\r\nd=x1\r\ne=4294967297\r\n");
    struct Case {
        const char* key;
        int32_t expected;
    } cases[] = {{"a", 42}, {"b", -17}, {"c", 99}, {"d", 0}, {"e", 1}, {"missing", 99}};
    for (const Case& c : cases) EXPECT_EQ(GetPrivateProfileIntA("S", c.key, 99, file), c.expected) << c.key;
}

TEST_F(PrivateProfileTest, ReadOnlyFileKeepsItsContents) {
    Write("[S]\r\nk=old\r\n");
    chmod(file.c_str(), 0444);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "new", file));
    EXPECT_EQ(Read(), "[S]\r\nk=old\r\n");
}

TEST_F(PrivateProfileTest, AWriteKeepsHowTheRestOfTheFileReads) {
    // Lone CR line ends are line ends; a byte-order mark stays in front, so that a
    // second one (or a section right after it) reads the same after the write.
    struct Case {
        std::string file;
        const char* section;
        const char* expected;
    } cases[] = {
        {"[S]\rk=cr\r[T]\rk=t\r", "S", "cr"},
        {"\xEF\xBB\xBF[S]\r\nk=bom\r\n", "S", "bom"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nk=hidden\r\n[S]\r\nk=second\r\n", "S", "second"},
    };
    for (const Case& c : cases) {
        Write(c.file);
        EXPECT_EQ(Get(c.section, "k"), c.expected);
        ASSERT_TRUE(WritePrivateProfileStringA("New", "x", "1", file));
        EXPECT_EQ(Get(c.section, "k"), c.expected);
        // The mark is at the front after the write exactly when it was there before.
        EXPECT_EQ(Read().substr(0, 3) == "\xEF\xBB\xBF", c.file.substr(0, 3) == "\xEF\xBB\xBF");
    }
}

TEST_F(PrivateProfileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    // A folder, or a FIFO, where the file should be: nothing is read (and nothing
    // waits), and a write leaves it as it is.
    mkdir(file.c_str(), 0755);
    EXPECT_EQ(Get("S", "k", "none"), "none");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", file));
    rmdir(file.c_str());
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(Get("S", "k", "none"), "none");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", file));
    struct stat st {};
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(PrivateProfileTest, DoubleByteNamesAndValuesStayIntact) {
    // "表" ends in the byte of "\" and "ソ" too; "]" inside a double-byte character does
    // not end a section name.
    std::string section = "\x95\x5C";          // 表
    std::string key = "\x83\x5C\x83\x74\x83\x67"; // ソフト
    std::string value = "\x83\x5D";            // ゾ (second byte is "]")
    // The section name ends in a double-byte character whose second byte is "]", so a reader that
    // looks at single bytes would end the name too early.
    ASSERT_TRUE(WritePrivateProfileStringA(section + "\x83\x5D", key, value, file));
    EXPECT_EQ(GetPrivateProfileStringA(section + "\x83\x5D", key, "", 255, file), value);
}

} // namespace
} // namespace gb
