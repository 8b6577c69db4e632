// The desktop layer: the actions of the shell verbs, file operations, the recent
// documents list, file information, and the help file.
#include "platform/FileReplace.h"
#include "platform/desktop/FileInformation.h"
#include "platform/desktop/FileOperation.h"
#include "platform/desktop/HelpFile.h"
#include "platform/desktop/MailDocuments.h"
#include "platform/desktop/RecentDocuments.h"
#include "platform/desktop/ShellExecute.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace gb {
namespace {

// Writes the bytes in binary and returns the same path as a std::string, so one call both creates
// a file and names it. The stream is a temporary, so it is closed and flushed before the return.
std::string Write(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
    return path.toStdString();
}

// Reads the whole file in binary. A file that cannot be opened reads as an empty string, because
// the stream iterator starts at its end.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a fresh temporary directory. QTemporaryDir removes it, with all it holds, when
// the fixture is destroyed.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Points XDG_DATA_HOME into the temporary directory before each test body runs, so the
        // recent-documents list is looked for under "data" here (checked at 251). TearDown unsets
        // the variable so later tests do not follow it into a deleted directory.
        qputenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8());
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(DesktopTest, VerbsBecomeTheDesktopsCommands) {
    std::string photo = Write(Path("photo.jpg"), "jpeg");
    std::string script = Write(Path("tool.sh"), "#!/bin/sh\nexit 0\n");
    chmod(script.c_str(), 0755);
    // The folder that holds both files. It is the expected fallback argument for every
    // file-manager case: the folder itself for EXPLORE or FIND on it, and the containing folder
    // for EXPLORE on the photo.
    std::string folder = dir_.path().toStdString();
    struct Case {
        const char* verb;
        std::string file;
        ShellAction::Kind kind;
        std::string program;
        std::vector<std::string> arguments;
        std::string method;
    } cases[] = {
        {"OPEN", photo, ShellAction::Process, "xdg-open", {photo}, ""},
        {"", photo, ShellAction::Process, "xdg-open", {photo}, ""},
        {"EDIT", photo, ShellAction::Process, "xdg-open", {photo}, ""},
        {"PRINT", photo, ShellAction::Process, "lp", {"--", photo}, ""},
        {"OPEN", "https://example.org/a b", ShellAction::Process, "xdg-open", {"https://example.org/a b"}, ""},
        {"OPEN", script, ShellAction::Process, script, {"-v", "two words"}, ""},
        {"EXPLORE", folder, ShellAction::FileManager, "", {}, "ShowFolders"},
        {"FIND", folder, ShellAction::FileManager, "", {}, "ShowFolders"},
        {"EXPLORE", photo, ShellAction::FileManager, "", {}, "ShowItems"},
    };
    // The same parameter string is passed for every verb, but only the executable script expects
    // it, split at blanks with the quotes grouping "two words" into one argument. Verbs that open
    // or print the file ignore it.
    for (const Case& c : cases) {
        ShellAction action = ShellActionFor(c.verb, c.file, "-v \"two words\"", "");
        EXPECT_EQ(action.kind, c.kind) << c.verb << " " << c.file;
        EXPECT_EQ(action.program, c.program) << c.verb << " " << c.file;
        EXPECT_EQ(action.arguments, c.arguments) << c.verb << " " << c.file;
        EXPECT_EQ(action.method, c.method) << c.verb << " " << c.file;
        // A file-manager action, named by a bus method instead of a program, must carry a fallback
        // that opens the folder with xdg-open.
        if (action.kind == ShellAction::FileManager) {
            ASSERT_TRUE(action.fallback);
            EXPECT_EQ(action.fallback->program, "xdg-open");
            EXPECT_EQ(action.fallback->arguments, std::vector<std::string>{folder});
        }
    }
    // An executable bit alone (every file of a camera card may have it) makes no program.
    chmod(photo.c_str(), 0755);
    // The photo now has the same executable bit as the script and differs from it only in content,
    // so the bit alone does not make ShellActionFor run the file itself.
    EXPECT_EQ(ShellActionFor("OPEN", photo, "", "").program, "xdg-open");

    // Properties go through the file manager's ShowItemProperties with the photo as a file URI,
    // and fall back to opening the containing folder.
    ShellAction properties = PropertiesActionFor(photo);
    EXPECT_EQ(properties.method, "ShowItemProperties");
    EXPECT_EQ(properties.uris, std::vector<std::string>{"file://" + photo});
    ASSERT_TRUE(properties.fallback);
    EXPECT_EQ(properties.fallback->arguments, std::vector<std::string>{folder});
}

TEST_F(DesktopTest, FileManagerThatDoesNotAnswerFallsBackToOpeningTheFolder) {
    std::vector<std::string> started;
    // The launcher treats every file-manager request as unanswered and runs its fallback through
    // RunShellAction. The single entry in started shows that the fallback comes back through this
    // same launcher.
    SetShellLauncher([&](const ShellAction& action) {
        if (action.kind == ShellAction::FileManager) return action.fallback && RunShellAction(*action.fallback);
        started.push_back(action.program + " " + action.arguments.front());
        return true;
    });
    EXPECT_TRUE(ShellShowProperties(0, Write(Path("a.jpg"), "x")));
    // Resets the launcher before the check, because the lambda holds a reference to the local
    // vector and must not outlive this test.
    SetShellLauncher(nullptr);
    EXPECT_EQ(started, std::vector<std::string>{"xdg-open " + dir_.path().toStdString()});
}

TEST_F(DesktopTest, AMoveToAnotherFileSystemThatFailsKeepsTheOldFile) {
    // A directory on the memory file system, so the move cannot be a plain rename and must copy
    // and then delete. Without that directory the test is skipped.
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/gb-move-XXXXXX")); // memory: another file system
    if (!elsewhere.isValid()) GTEST_SKIP() << "no second file system";
    const std::string from = elsewhere.filePath("new.jpg").toStdString();
    Write(QString::fromStdString(from), "new picture");
    Write(Path("old.jpg"), "old picture");
    const uint16_t quiet = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;
    {
        // Writes under the destination folder fail only while this object lives. The move must
        // then report an error, leave the old file as it was, and keep the source.
        ScopedWriteFault full(WriteFault::DiskFull, dir_.path().toStdString());
        EXPECT_NE(ShellFileOperation(0, FO_MOVE, from, Path("old.jpg").toStdString(), quiet), 0);
    }
    EXPECT_EQ(Read(Path("old.jpg").toStdString()), "old picture");
    EXPECT_EQ(Read(from), "new picture");
    // With the fault gone, the same move replaces the old file and removes the source.
    EXPECT_EQ(ShellFileOperation(0, FO_MOVE, from, Path("old.jpg").toStdString(), quiet), 0);
    EXPECT_EQ(Read(Path("old.jpg").toStdString()), "new picture");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(from)));
}

TEST_F(DesktopTest, FileOperationsActOnExactlyTheNamedItemsAndFolders) {
    QDir(dir_.path()).mkpath("src/sub");
    Write(Path("src/a.jpg"), "a");
    Write(Path("src/b.JPG"), "b");
    Write(Path("src/c.txt"), "c");
    Write(Path("src/sub/d.jpg"), "d");
    Write(Path("src/what?.jpg"), "?");
    const uint16_t quiet = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;

    // "*" and "?" are characters of a name, never a pattern.
    EXPECT_NE(ShellFileOperation(0, FO_COPY, Path("src/*.jpg").toStdString(), Path("copies").toStdString(), quiet), 0);
    // The failed copy must not create its destination folder either.
    EXPECT_FALSE(QFile::exists(Path("copies")));
    QDir(dir_.path()).mkpath("copies");
    // "what?.jpg" exists under exactly that name, so the copy succeeds and that single file
    // arrives.
    EXPECT_EQ(ShellFileOperation(0, FO_COPY, Path("src/what?.jpg").toStdString(), Path("copies").toStdString(), quiet), 0);
    EXPECT_EQ(QDir(Path("copies")).entryList(QDir::Files), QStringList{"what?.jpg"});
    // A single item into a folder, over an existing file.
    Write(Path("copies/a.jpg"), "old");
    // With FOF_NOCONFIRMATION, copying into a folder replaces a file of the same name there.
    EXPECT_EQ(ShellFileOperation(0, FO_COPY, Path("src/a.jpg").toStdString(), Path("copies").toStdString(), quiet), 0);
    EXPECT_EQ(Read(Path("copies/a.jpg").toStdString()), "a");
    // Another letter case names another file.
    EXPECT_NE(ShellFileOperation(0, FO_COPY, Path("src/b.jpg").toStdString(), Path("copies").toStdString(), quiet), 0);
    // A whole folder.
    EXPECT_EQ(ShellFileOperation(0, FO_COPY, Path("src/sub").toStdString(), Path("copies").toStdString(), quiet), 0);
    // Copying a folder copies its contents, so the folder arrives as copies/sub with d.jpg inside.
    EXPECT_EQ(Read(Path("copies/sub/d.jpg").toStdString()), "d");
    // Move to a new name, and delete for good.
    EXPECT_EQ(ShellFileOperation(0, FO_MOVE, Path("src/c.txt").toStdString(), Path("moved.txt").toStdString(), quiet), 0);
    EXPECT_FALSE(QFile::exists(Path("src/c.txt")));
    EXPECT_EQ(Read(Path("moved.txt").toStdString()), "c");
    EXPECT_EQ(ShellFileOperation(0, FO_DELETE, Path("copies").toStdString(), "", quiet), 0);
    EXPECT_FALSE(QFile::exists(Path("copies")));
    // Nothing to work on.
    EXPECT_NE(ShellFileOperation(0, FO_DELETE, Path("none.jpg").toStdString(), "", quiet), 0);
    // No file is literally named "?.jpg". Read as a pattern it would match a.jpg, and the next
    // line proves a.jpg was left alone.
    EXPECT_NE(ShellFileOperation(0, FO_DELETE, Path("src/?.jpg").toStdString(), "", quiet), 0);
    EXPECT_TRUE(QFile::exists(Path("src/a.jpg")));
}

TEST_F(DesktopTest, ACopiedFileArrivesWholeOrNotAtAllAndItsProgressMayStopIt) {
    QDir(dir_.path()).mkpath("album");
    // 3.5 MiB (3670016 bytes), so progress is reported at 1, 2 and 3 MiB and then at the total, as
    // the full case lists.
    const std::string music(3 * 1024 * 1024 + 512 * 1024, 'm');
    const std::string from = Write(Path("song.wav"), music);
    const std::string to = Path("album/song.wav").toStdString();
    const uint16_t quiet = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;
    // Hidden and system entries are listed too, so any leftover partial or temporary copy would
    // show up next to song.wav.
    auto albumFiles = [&] { return QDir(Path("album")).entryList(QDir::Files | QDir::Hidden | QDir::System); };
    const int64_t total = int64_t(music.size());
    struct Case {
        const char* what;
        int stopAt;       // the report answered with "stop"; 0 for none
        WriteFault fault; // how the disk fails
        bool copied;
        std::vector<int64_t> reports;
    } cases[] = {
        {"stopped at the second report", 2, WriteFault::None, false, {1 << 20, 2 << 20}},
        {"disk full halfway", 0, WriteFault::DiskFull, false, {1 << 20}},
        {"flush fails", 0, WriteFault::IoError, false, {1 << 20, 2 << 20, 3 << 20, total}},
        {"whole", 0, WriteFault::None, true, {1 << 20, 2 << 20, 3 << 20, total}},
    };
    for (const Case& c : cases) {
        // Each case starts by replacing an existing file, so each one can check that a failed copy
        // leaves the old content.
        Write(Path("album/song.wav"), "old song");
        std::vector<int64_t> reports;
        int result;
        {
            ScopedWriteFault fault(c.fault, Path("album").toStdString());
            result = ShellFileOperation(0, FO_COPY, from, to, quiet, [&](int64_t done, int64_t all) {
                EXPECT_EQ(all, total) << c.what;
                reports.push_back(done);
                // Returns false on exactly the stopAt-th report. A stopAt of 0 never matches,
                // since the size is at least 1 after the push.
                return int(reports.size()) != c.stopAt;
            });
        }
        EXPECT_EQ(reports, c.reports) << c.what;
        EXPECT_EQ(result == 0, c.copied) << c.what;
        if (c.stopAt) {
            // Only a copy stopped by the progress callback reports ERROR_CANCELLED. The disk
            // faults need only a nonzero result.
            EXPECT_EQ(result, ERROR_CANCELLED) << c.what;
        }
        // The file it was to replace stays whole, and no part of a copy is left.
        EXPECT_EQ(Read(to), c.copied ? music : "old song") << c.what;
        EXPECT_EQ(albumFiles(), QStringList{"song.wav"}) << c.what;
    }
}

TEST_F(DesktopTest, RecentDocumentsKeepOtherProgramsEntries) {
    const std::string list = RecentDocumentsFile();
    // The list path comes from the XDG_DATA_HOME set in SetUp.
    EXPECT_EQ(list, Path("data/recently-used.xbel").toStdString());
    // Another program's entry is there already.
    QDir(dir_.path()).mkpath("data");
    Write(QString::fromStdString(list),
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
          "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
          "<bookmark href=\"file:///tmp/other.txt\" added=\"2024-01-01T00:00:00Z\" modified=\"2024-01-01T00:00:00Z\" "
          "visited=\"2024-01-01T00:00:00Z\"><info><metadata owner=\"http://freedesktop.org\">"
          "<mime:mime-type type=\"text/plain\"/><bookmark:applications><bookmark:application name=\"editor\" "
          "exec=\"editor %u\" modified=\"2024-01-01T00:00:00Z\" count=\"1\"/></bookmark:applications>"
          "</metadata></info></bookmark>\n</xbel>\n");
    std::string album = Write(Path("アルバム.gbx"), "x");
    // Adding must rewrite the list while keeping the other program's bookmark, add this program's
    // name, and store the Japanese file name as a percent-encoded file URI.
    ASSERT_TRUE(AddRecentDocument(album));
    std::string text = Read(list);
    EXPECT_NE(text.find("other.txt"), std::string::npos);
    EXPECT_NE(text.find("Glimmerbox"), std::string::npos);
    EXPECT_NE(text.find("%E3%82%A2"), std::string::npos); // the file URI of the Japanese name
    // Clearing removes only this program's entries. The other program's bookmark stays in the
    // file.
    ASSERT_TRUE(ClearRecentDocuments());
    text = Read(list);
    EXPECT_NE(text.find("other.txt"), std::string::npos);
    EXPECT_EQ(text.find("Glimmerbox"), std::string::npos);

    // A list that cannot be read is left as it is.
    Write(QString::fromStdString(list), "<xbel this is broken");
    // Adding to a list that cannot be parsed fails and leaves the file byte for byte as it was.
    EXPECT_FALSE(AddRecentDocument(album));
    EXPECT_EQ(Read(list), "<xbel this is broken");
}

TEST_F(DesktopTest, FileInformationNamesTypeAndIcon) {
    std::string photo = Write(Path("写真.jpg"), "\xFF\xD8\xFF\xE0");
    ShellFileInfo info;
    // SHGFI_SMALLICON selects the 16-pixel icon checked below.
    ASSERT_TRUE(GetFileInformation(photo, 0, SHGFI_ICON | SHGFI_SMALLICON | SHGFI_DISPLAYNAME | SHGFI_TYPENAME, info));
    EXPECT_EQ(info.displayName, "写真.jpg");
    EXPECT_FALSE(info.typeName.empty());
    EXPECT_FALSE(info.icon.isNull());
    EXPECT_EQ(info.icon.width(), 16);
    EXPECT_EQ(info.attributes, 0u); // not asked for
    ShellFileInfo folder;
    ASSERT_TRUE(GetFileInformation(dir_.path().toStdString(), 0, SHGFI_DISPLAYNAME | SHGFI_ATTRIBUTES, folder));
    EXPECT_TRUE(folder.attributes & SFGAO_FOLDER);
    // The same info object, already filled with a display name, is reused. The failed call must
    // return false and leave no stale name in it.
    EXPECT_FALSE(GetFileInformation(Path("missing.jpg").toStdString(), 0, SHGFI_DISPLAYNAME, info));
    EXPECT_TRUE(info.displayName.empty());
}

TEST_F(DesktopTest, MailAttachesEachFileOfTheListEvenWhenItsNameHoldsTheDelimiter) {
    const std::string a = Write(Path("a.jpg"), "a"), odd = Write(Path("x;y.jpg"), "x");
    const std::string hidden = Write(Path(".h.jpg"), "h");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    const std::string folder = Path("folder").toStdString(), missing = Path("missing").toStdString();
    struct Case {
        std::string paths;
        std::vector<std::string> files;
    } cases[] = {
        {"", {}},
        {a + ";" + hidden, {a, hidden}},
        {odd + ";" + a, {odd, a}},
        {odd + ";" + missing, {odd, missing}}, // what is no file goes as it was given
        {folder, {folder}},
    };
    // Splitting on ";" keeps "x;y.jpg" whole because that file exists. A path that names no file
    // passes through unchanged, an empty list yields no files, and dot-files and folders are kept.
    for (const Case& c : cases) EXPECT_EQ(AttachedFiles(";", c.paths), c.files) << c.paths;

    std::vector<std::string> command;
    // The launcher records the program and its arguments instead of starting anything.
    SetShellLauncher([&](const ShellAction& action) {
        command = action.arguments;
        command.insert(command.begin(), action.program);
        return true;
    });
    EXPECT_EQ(MAPISendDocuments(0, ";", odd + ";" + a, "X;A", 0), 0);
    SetShellLauncher(nullptr);
    // One --attach per file, in the order given. The display names "X;A" add nothing to the
    // command.
    EXPECT_EQ(command, (std::vector<std::string>{"xdg-email", "--attach", odd, "--attach", a}));
}

TEST_F(DesktopTest, MailFailsWhenTheMailCommandEndsWithAnError) {
    // xdg-email itself starts, but ends with an error when no mail program takes the
    // message; a stand-in on the PATH answers as it would.
    const std::string file = Write(Path("a.jpg"), "a");
    QTemporaryDir bin;
    const QString command = QDir(bin.path()).filePath("xdg-email");
    const QByteArray oldPath = qgetenv("PATH");
    // The temporary bin directory is put first on PATH, so the script written below is found
    // before any installed xdg-email.
    qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);
    // The script is rewritten for each exit status. A nonzero exit must make MAPISendDocuments
    // return 2, and exit 0 must make it return 0.
    for (int status : {3, 0}) {
        QFile script(command);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit " + QByteArray::number(status) + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(MAPISendDocuments(0, ";", file, "A", 0), status == 0 ? 0 : 2) << status;
    }
    // PATH is restored so later tests find the real programs again.
    qputenv("PATH", oldPath);
}

TEST(DesktopPrograms, EveryProgramTheServicesRunIsInstalledAndListedForInstallation) {
    // The programs the shell verbs, the mail command and the document association run,
    // and the Debian package that brings each: a machine set up from scripts/packages
    // has them all.
    struct Case {
        const char* program;
        const char* package;
    } cases[] = {{"lp", "cups-client"},
                 {"xdg-open", "xdg-utils"},
                 {"xdg-email", "xdg-utils"},
                 {"xdg-mime", "xdg-utils"},
                 {"update-desktop-database", "desktop-file-utils"},
                 {"update-mime-database", "shared-mime-info"}};
    QStringList listed;
    // Gathers the package names from every .txt list under scripts/packages in the source tree.
    for (const QString& name : QDir(GB_SOURCE_DIR "/scripts/packages").entryList({"*.txt"})) {
        QFile list(QStringLiteral(GB_SOURCE_DIR "/scripts/packages/") + name);
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        // Each line is cut at its first '#' and trimmed, so comments add nothing and blank lines
        // add only empty entries, which match no package.
        for (const QByteArray& line : list.readAll().split('\n')) listed << QString::fromUtf8(line.split('#').first().trimmed());
    }
    for (const Case& c : cases) {
        EXPECT_TRUE(listed.contains(c.package)) << c.package;
        // findExecutable searches PATH, so each program must be installed on the machine that runs
        // the tests.
        EXPECT_FALSE(QStandardPaths::findExecutable(c.program).isEmpty()) << c.program;
    }
}

TEST(HelpFile, TopicsByNumberIdAndKeyword) {
    // The upper-case SECTION tag counts as a topic too, which gives three topics in all.
    auto help = HelpFile::Parse(
        "<html><head><title>T &amp; U</title></head><body>"
        "<section id=\"contents\"><h1>目次</h1><a href=\"#a\">a</a></section>"
        "<SECTION id=\"a\" data-context=\"401\" data-keywords=\"Album; 写真 ;\"><h1>A <b>topic</b></h1><p>x</p></SECTION>"
        "<section id=\"b\" data-context=\"402\" data-keywords=\"album\"><h1>B</h1></section>"
        "</body></html>");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->Title(), "T & U");
    EXPECT_EQ(help->Topics().size(), 3u);
    EXPECT_EQ(help->Contents()->id, "contents");
    ASSERT_TRUE(help->ByContext(401));
    // The title is the text of the h1, with the inner tag removed.
    EXPECT_EQ(help->ByContext(401)->title, "A topic");
    EXPECT_EQ(help->ByContext(999), nullptr);
    // The contents section has no data-context, yet asking for 0 finds nothing, so a missing
    // context is not taken as 0.
    EXPECT_EQ(help->ByContext(0), nullptr);
    // Keyword lookup ignores letter case: "ALBUM" finds both "Album" and "album".
    EXPECT_EQ(help->ByKeyword("ALBUM").size(), 2u);
    EXPECT_EQ(help->ByKeyword("写真").size(), 1u);
    // Keywords are trimmed, the empty piece after the trailing ";" is dropped, and names that
    // differ only in case are listed once, in their first spelling.
    EXPECT_EQ(help->Keywords(), (std::vector<std::string>{"Album", "写真"}));
    // A document without any section parses to nothing.
    EXPECT_FALSE(HelpFile::Parse("<html>no topics</html>"));
    EXPECT_FALSE(HelpFile::Load("/no/such/Glimmerbox.HLP"));
}

TEST(HelpFile, TheProgramsHelpFileHasEveryTopicTheWindowsAsk) {
    auto help = HelpFile::Load(std::string(GB_BIN_DIR) + "/Glimmerbox.HLP");
    ASSERT_TRUE(help);
    for (int context : {401, 402, 403, 404, 701, 801, 802, 803, 804, 805, 911, 912, 913, 914, 921, 922, 923}) {
        const HelpTopic* topic = help->ByContext(context);
        ASSERT_TRUE(topic) << context;
        EXPECT_FALSE(topic->title.empty()) << context;
        // Each topic must hold more than its heading: at least 40 characters of HTML beyond the
        // length of the title.
        EXPECT_GT(topic->html.size(), topic->title.size() + 40) << context;
    }
    // Every link inside the file leads to a topic.
    for (const HelpTopic& topic : help->Topics()) {
        // The offset 7 skips the seven characters of `href="#`. For `href="#a"` found at 0, the id
        // starts at 7, the closing quote is at 8, and the id "a" has length 1.
        for (size_t at = topic.html.find("href=\"#"); at != std::string::npos; at = topic.html.find("href=\"#", at + 1)) {
            size_t end = topic.html.find('"', at + 7);
            EXPECT_TRUE(help->ById(topic.html.substr(at + 7, end - at - 7))) << topic.html.substr(at, end - at);
        }
    }
}

} // namespace
} // namespace gb
