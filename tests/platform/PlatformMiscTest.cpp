#include "tests/common/PersonInput.h"
#include "platform/Clock.h"
#include "platform/Conventions.h"
#include "platform/Desktop.h"
#include "platform/DirectorySearch.h"
#include "platform/FileIO.h"
#include "platform/FileReplace.h"
#include "platform/TemporaryFiles.h"
#include "platform/Folders.h"
#include "platform/InstanceLock.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "platform/WindowHandle.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLocale>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <fstream>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gb {
namespace {

TEST(Clock, VirtualClockRecordsSleepsWithoutWaiting) {
    ScopedVirtualClock clock;
    uint32_t start = TimeGetTime();
    Sleep(10000);
    Sleep(25);
    EXPECT_EQ(TimeGetTime() - start, 10025u);
    EXPECT_EQ(clock.Sleeps(), (std::vector<uint32_t>{10000, 25}));
}

TEST(Conventions, DatesCountDaysFrom1899_12_30) {
    EXPECT_EQ(DateFromParts({1899, 12, 30}), 0.0);
    EXPECT_EQ(DateFromParts({1900, 1, 1}), 2.0);
    EXPECT_DOUBLE_EQ(DateFromParts({2026, 12, 11, 18, 0, 0}), 46367.75);
    DateParts p = PartsFromDate(46367.75);
    EXPECT_EQ(p.year, 2026);
    EXPECT_EQ(p.month, 12);
    EXPECT_EQ(p.day, 11);
    EXPECT_EQ(p.hour, 18);
    EXPECT_EQ(FlagOf(true), -1);
    EXPECT_EQ(FlagOf(false), 0);
}

TEST(DirectorySearch, AttributesAndPatternsFollowThePlatform) {
    QTemporaryDir dir;
    std::string root = dir.path().toStdString();
    std::ofstream(root + "/Photo.JPG") << "x";
    std::ofstream(root + "/.hidden.jpg") << "x";
    std::ofstream(root + "/noext") << "x";
    mkdir((root + "/sub").c_str(), 0755);

    auto names = [](const std::vector<DirectoryEntry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.name);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(FindEntries(root + "/*.jpg", 0)), (std::vector<std::string>{"Photo.JPG"}));
    EXPECT_EQ(names(FindEntries(root + "/*.jpg", AttrHidden)), (std::vector<std::string>{".hidden.jpg", "Photo.JPG"}));
    EXPECT_EQ(names(FindEntries(root + "/*.*", 0)), (std::vector<std::string>{"Photo.JPG", "noext"}));
    EXPECT_EQ(names(FindEntries(root + "/*", AttrDirectory)), (std::vector<std::string>{"Photo.JPG", "noext", "sub"}));
    // A plain name in another letter case is found as the file system spells it.
    EXPECT_EQ(names(FindEntries(root + "/photo.jpg", 0)), (std::vector<std::string>{"Photo.JPG"}));
    EXPECT_TRUE(FindEntries(root + "/missing", 0xFF).empty());
}

TEST(DirectorySearch, TempFilesAreNewEmptyAndNamedByPrefix) {
    QTemporaryDir dir;
    std::string a = CreateTempFile(dir.path().toStdString(), "~GBX");
    std::string b = CreateTempFile(dir.path().toStdString(), "~GB");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    std::string name = a.substr(a.rfind('/') + 1);
    EXPECT_EQ(name.substr(0, 3), "~GB");
    EXPECT_EQ(name.substr(name.size() - 4), ".TMP");
    EXPECT_LE(name.size(), 3u + 4u + 4u);
    std::ifstream in(a, std::ios::binary | std::ios::ate);
    EXPECT_EQ(in.tellg(), 0);
}

TEST(TemporaryFiles, ThoseOfAProcessThatIsGoneAreRemovedAndNoOthers) {
    QTemporaryDir run, temp;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", run.path().toUtf8());
    const std::string folder = temp.path().toStdString();
    auto make = [&](const std::string& name) {
        std::ofstream(folder + "/" + name) << "work";
        return folder + "/" + name;
    };
    auto exists = [](const std::string& path) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0;
    };
    auto line = [](const std::string& path) {
        struct stat st {};
        lstat(path.c_str(), &st);
        return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " + path + "\n";
    };
    // A killed process left its list unheld; the list names only what it made, but
    // a hand-edited list may name anything.
    const std::string stale1 = make("~GB1A.TMP"), stale2 = make("~DL2B.TMP"), notOurs = make("notes.txt");
    const std::string link = folder + "/~GB3C.TMP";
    ASSERT_EQ(symlink(notOurs.c_str(), link.c_str()), 0);
    // A name of the list that now belongs to another file (the old one was removed and
    // a user's file took its name) and a line without the file's identity.
    const std::string reused = make("~GB5E.TMP"), unproven = make("~GB6F.TMP");
    const std::string reusedLine = line(reused);
    (void)RemoveFile(reused);
    make("~GB7A.TMP"); // takes the inode number the removed file had, often
    std::ofstream(reused) << "the user's own";
    const std::string staleList = run.path().toStdString() + "/glimmerbox-temp-99999-1.list";
    std::ofstream(staleList) << line(stale1) << line(stale2) << line(notOurs) << line(link) << line("/etc/passwd")
                             << reusedLine << unproven << "\n";
    // A running process holds its list.
    const std::string live = make("~GB4D.TMP");
    const std::string liveList = run.path().toStdString() + "/glimmerbox-temp-88888-1.list";
    std::ofstream(liveList) << line(live);
    int held = open(liveList.c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    // And this process's own work file.
    const std::string own = CreateTempFile(folder, "~GB");

    EXPECT_EQ(CleanStaleTemporaryFiles(), 2);
    EXPECT_FALSE(exists(stale1));
    EXPECT_FALSE(exists(stale2));
    EXPECT_FALSE(exists(staleList));
    for (const std::string& kept : {notOurs, link, live, liveList, own, reused, unproven}) EXPECT_TRUE(exists(kept)) << kept;
    close(held);
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

// Users keep copies under names that look like work files; only files named as a
// write of ours names them, that no writer holds, are ever removed.
TEST(FileReplace, OnlyNewFilesOfOurOwnThatNoWriterHoldsAreStale) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const QStringList users = {"Browse.GBX.backup",         "Browse.GBX.123456", "Browse.GBX.Ab12Cd",
                               "Glimmerbox.INI.backup",     "Library.LST.backup", "Library.LST.old001",
                               ".Browse.GBX.glimmerbox-new-toolong7", "Browse.GBX.glimmerbox-new-Ab12Cd",
                               ".Browse.GBX.glimmerbox-new-Ab-2Cd", "Browse.GBX"};
    for (const QString& name : users) std::ofstream(folder + "/" + name.toStdString()) << "x";
    const std::string held = "/.Browse.GBX.glimmerbox-new-held00", stale = "/.Browse.GBX.glimmerbox-new-Ab12Cd",
                      staleSettings = "/.Glimmerbox.INI.glimmerbox-new-zz99ZZ";
    for (const std::string& name : {held, stale, staleSettings}) std::ofstream(folder + name) << "x";
    // A link and a folder under our name are not files a write of ours made.
    ASSERT_EQ(symlink((folder + "/Browse.GBX").c_str(), (folder + "/.Library.LST.glimmerbox-new-link00").c_str()), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(".x.glimmerbox-new-dir000"));
    int holder = open((folder + held).c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    EXPECT_EQ(CleanStaleReplacements(folder), 2);
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList expected = users;
    expected << QString::fromStdString(held.substr(1)) << ".Library.LST.glimmerbox-new-link00" << ".x.glimmerbox-new-dir000";
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
    close(holder);
}

// A write leaves nothing behind beside the file it replaces, and a name as long as a
// file name may be still gets a new file.
TEST(FileReplace, TheNewFileIsHiddenMarkedAndFitsBesideTheLongestName) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    std::string longName;
    while (longName.size() + 3 <= 250) longName += "写";
    longName += ".jpg";
    for (const std::string& name : {std::string("Browse.GBX"), longName}) {
        ASSERT_TRUE(ReplaceFileContents(folder + "/" + name, "data")) << name;
        ASSERT_TRUE(ReplaceFileContents(folder + "/" + name, "more")) << name;
    }
    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left.size(), 2) << left.join(", ").toStdString();
    EXPECT_TRUE(IsNewFileName(".Browse.GBX.glimmerbox-new-Ab12Cd"));
    EXPECT_FALSE(IsNewFileName("Browse.GBX.Ab12Cd"));
}

TEST(FileReplace, ACopyEndsCopiedFailedOrStoppedAndReplacesALinkNotItsTarget) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString(), song = folder + "/song.wav", copy = folder + "/copy.wav";
    const std::string target = folder + "/target.wav";
    const std::string music(2 * 1024 * 1024 + 7, 'm');
    std::ofstream(song, std::ios::binary) << music;
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto stopAfter = [](int reports) {
        return [reports, seen = 0](int64_t, int64_t) mutable { return ++seen < reports; };
    };
    struct Case {
        const char* what;
        std::string from, to;
        CopyProgress progress;
        CopyResult result;
        std::string copied; // what `to` holds afterwards
    } cases[] = {
        {"no source", folder + "/missing.wav", copy, {}, CopyResult::Failed, "old"},
        {"a folder", folder, copy, {}, CopyResult::Failed, "old"},
        {"stopped", song, copy, stopAfter(1), CopyResult::Stopped, "old"},
        {"whole", song, copy, stopAfter(99), CopyResult::Copied, music},
        {"onto itself", song, song, {}, CopyResult::Copied, music},
    };
    for (const Case& c : cases) {
        if (c.to != song) std::ofstream(c.to, std::ios::binary) << "old";
        EXPECT_EQ(CopyFileWhole(c.from, c.to, c.progress), c.result) << c.what;
        EXPECT_EQ(read(c.to), c.copied) << c.what;
    }
    // A link at the destination is replaced by the copy; the file it pointed to stays.
    std::ofstream(target, std::ios::binary) << "target";
    ASSERT_EQ(unlink(copy.c_str()), 0);
    ASSERT_EQ(symlink(target.c_str(), copy.c_str()), 0);
    EXPECT_EQ(CopyFileWhole(song, copy), CopyResult::Copied);
    EXPECT_EQ(read(copy), music);
    EXPECT_EQ(read(target), "target");
    struct stat st {};
    ASSERT_EQ(lstat(copy.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3); // no part of a copy is left
}

TEST(WindowHandle, PropertiesLiveAndDieWithTheWidget) {
    auto widget = std::make_unique<QWidget>();
    Hwnd h = HandleOf(widget.get());
    ASSERT_NE(h, 0);
    EXPECT_EQ(HandleOf(widget.get()), h);
    EXPECT_EQ(WidgetOf(h), widget.get());
    EXPECT_TRUE(SetProp(h, "COUNTER", 3));
    EXPECT_EQ(GetProp(h, "counter"), 3);
    EXPECT_EQ(RemoveProp(h, "Counter"), 3);
    EXPECT_EQ(GetProp(h, "COUNTER"), 0);
    widget.reset();
    EXPECT_EQ(WidgetOf(h), nullptr);
    EXPECT_FALSE(SetProp(h, "X", 1));
}

TEST(KeyState, HighBitWhileDownLowBitOncePerPress) {
    SimulateKeyState(VK_ESCAPE, true);
    EXPECT_EQ(uint16_t(GetAsyncKeyState(VK_ESCAPE)), 0x8001u);
    EXPECT_EQ(uint16_t(GetAsyncKeyState(VK_ESCAPE)), 0x8000u);
    SimulateKeyState(VK_ESCAPE, false);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
}

// A window hidden on a key press never gets the release (the keyboard went elsewhere):
// when a window of ours loses the keyboard, no tracked key stays down. (Offscreen there
// is no server to ask, as in a Wayland session.)
TEST(KeyState, NoKeyStaysDownWhenTheKeyboardGoesElsewhere) {
    for (QEvent::Type gone : {QEvent::ApplicationDeactivate}) {
        QWidget window;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
        ASSERT_EQ(uint16_t(GetAsyncKeyState(VK_ESCAPE)), 0x8001u);
        QEvent deactivate(gone);
        QApplication::sendEvent(&window, &deactivate);
        EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0) << int(gone);
    }
    // The window the key went down in hides on the press (the theater on Esc).
    QWidget theater;
    theater.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&theater, &press);
    theater.hide();
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE) & 0x8000, 0);
}

// Presses the button with `caption` of the next modal box once it is shown.
void PressLater(const QString& caption) {
    QTimer::singleShot(0, [caption] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text() == caption) return test::PressButton(b);
        ADD_FAILURE() << "no button " << caption.toStdString();
    });
}

void EscapeLater() {
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
        // A box that ignores Esc is closed with its first button instead.
        QPointer<QWidget> same(box);
        QTimer::singleShot(0, [same] {
            if (same && QApplication::activeModalWidget() == same)
                test::PressButton(same->findChildren<QPushButton*>().front());
        });
    });
}

TEST(MessageBox, ButtonsAnswerWithTheirIds) {
    struct Case {
        uint32_t style;
        const char* press;
        int expected;
    } cases[] = {
        {MB_OK, "OK", IDOK},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, "キャンセル", IDCANCEL},
        {MB_ABORTRETRYIGNORE, "中止(&A)", IDABORT},
        {MB_ABORTRETRYIGNORE, "無視(&I)", IDIGNORE},
        {MB_YESNOCANCEL | MB_ICONQUESTION, "いいえ(&N)", IDNO},
        {MB_YESNO | MB_ICONQUESTION, "はい(&Y)", IDYES},
        {MB_RETRYCANCEL | MB_ICONSTOP, "再試行(&R)", IDRETRY},
        {MB_RETRYCANCEL | MB_ICONSTOP, "キャンセル", IDCANCEL},
    };
    for (const Case& c : cases) {
        PressLater(QString::fromUtf8(c.press));
        EXPECT_EQ(ShowMessageBox(0, "text", "Glimmerbox", c.style), c.expected) << c.press;
    }
}

TEST(MessageBox, EscapeMeansCancelOrOkAndNothingElse) {
    struct Case {
        uint32_t style;
        int expected;
    } cases[] = {
        {MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL},
        {MB_YESNO, IDYES},           // Esc does nothing; the first button ends the box
        {MB_ABORTRETRYIGNORE, IDABORT},
    };
    for (const Case& c : cases) {
        EscapeLater();
        EXPECT_EQ(ShowMessageBox(0, "text", "Glimmerbox", c.style), c.expected) << c.style;
    }
}

TEST(MessageBox, DefaultButtonFollowsTheStyle) {
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        test::PressButton(box->defaultButton());
    });
    EXPECT_EQ(ShowMessageBox(0, "text", "c", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
}

// Without the desktop's runtime folder the lock lives in a folder only the user can make:
// another user who made "/tmp/glimmerbox-<uid>" (or a runtime folder anyone may write
// to) first can no longer make the program believe it runs already.
TEST(InstanceLock, TheRuntimeFolderIsOneNoOtherUserCanMakeFirst) {
    QTemporaryDir home;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR"), oldHome = qgetenv("HOME"), oldCache = qgetenv("XDG_CACHE_HOME");
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CACHE_HOME");
    const std::string shared = home.path().toStdString() + "/shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    for (const char* runtime : {"", shared.c_str()}) {
        if (*runtime) qputenv("XDG_RUNTIME_DIR", runtime);
        else qunsetenv("XDG_RUNTIME_DIR");
        const std::string folder = RuntimeFolder();
        EXPECT_EQ(folder, home.path().toStdString() + "/.cache/glimmerbox/run") << runtime;
        struct stat st {};
        ASSERT_EQ(lstat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, getuid());
    }
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    qputenv("HOME", oldHome);
    if (!oldCache.isEmpty()) qputenv("XDG_CACHE_HOME", oldCache);
}

TEST(InstanceLock, SecondHolderIsRefusedWhileTheFirstLives) {
    QTemporaryDir dir;
    setenv("XDG_RUNTIME_DIR", dir.path().toUtf8().constData(), 1);
    ASSERT_TRUE(AcquireInstanceLock("locktest"));
    pid_t child = fork();
    if (child == 0) _exit(AcquireInstanceLock("locktest") ? 1 : 0);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Random, TestsCanReplaceTheSource) {
    struct Fixed : RandomSource {
        double Next() override { return 0.25; }
    } fixed;
    SetRandomSource(&fixed);
    EXPECT_EQ(Rnd(), 0.25);
    SetRandomSource(nullptr);
    Randomize(7);
    double a = Rnd();
    Randomize(7);
    EXPECT_EQ(Rnd(), a);
}

} // namespace
} // namespace gb

namespace gb {
namespace {

TEST(JapaneseLocale, QtsOwnButtonsAndDialogsSpeakJapanese) {
    InstallJapaneseLocale(); // the test main did this already; a second call changes nothing
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("キャンセル"));
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
}

} // namespace
} // namespace gb
