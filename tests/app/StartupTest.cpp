// The whole program, started as a separate process.
#include "album/GeneralAlbum.h"
#include "platform/Cp932.h"
#include "platform/MessageBox.h"
#include "settings/ClassProfiler.h"

#include <QImage>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Each test runs the built program as a child process. Its settings home, runtime directory and
// dialog echo file all live in a fresh temporary directory, so tests share no lock or settings.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(dir.path()).mkpath("settings");
        QDir(dir.path()).mkpath("run");
        // The runtime directory is set to owner-only (0700), as the XDG base directory spec asks
        // of it.
        QFile::setPermissions(Path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString Path(const char* name) const { return QDir(dir.path()).filePath(QString::fromUtf8(name)); }

    // The offscreen platform needs no display. Message boxes are echoed to dialogs.txt, and stderr
    // is forwarded into the test output. The function returns once the process has started, not
    // when it finishes.
    std::unique_ptr<QProcess> Start(const QStringList& args = {}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("GLIMMERBOX_HOME", Path("settings"));
        env.insert("XDG_RUNTIME_DIR", Path("run"));
        env.insert("GLIMMERBOX_DIALOG_ECHO", Path("dialogs.txt"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(GB_BIN_DIR "/glimmerbox"), args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // True once a running program holds the single-instance lock.
    bool WaitForLock() {
        QElapsedTimer t;
        t.start();
        std::string lock = Path("run/glimmerbox.lock").toStdString();
        while (t.elapsed() < 20000) {
            // Without O_CREAT the test never creates the lock file. Until the program makes it,
            // open fails and the loop retries every 50 ms, for up to 20 s.
            int fd = open(lock.c_str(), O_RDWR);
            if (fd >= 0) {
                // A non-blocking exclusive flock fails while another open file holds the lock. If
                // it succeeds, the close releases the lock again.
                bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
                close(fd);
                if (held) return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    // Returns an empty string when no dialog was echoed.
    QString Echo() {
        QFile f(Path("dialogs.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
};

TEST_F(ProgramTest, SecondStartSaysSoAndEndsWhileTheFirstRunsOn) {
    auto first = Start();
    // Waiting for the lock makes sure the second start finds it held.
    ASSERT_TRUE(WaitForLock());

    auto second = Start();
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    // One tab-separated line: the call, the title, the text and the icon flag as a number.
    EXPECT_EQ(Echo(), QString::fromUtf8("MsgBox\tGlimmerbox\tすでに起動しています\t") + QString::number(gb::MB_ICONEXCLAMATION) + "\n");

    EXPECT_EQ(first->state(), QProcess::Running);
    // A normal exit with code 0 after SIGTERM shows the program handles the signal rather than
    // being killed by it.
    kill(pid_t(first->processId()), SIGTERM);
    ASSERT_TRUE(first->waitForFinished(20000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
}

TEST_F(ProgramTest, EndingWithSigtermWritesTheSettings) {
    QFile ini(Path("settings/Glimmerbox.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // History counts one entry but also carries a key 7.
    ini.write("[Main]\r\nAlphaBlend=40\r\nX=12\r\nY=34\r\n[History]\r\nRecent=1\r\n1=/a\r\n7=/stale\r\n");
    ini.close();

    auto program = Start();
    ASSERT_TRUE(WaitForLock());
    kill(pid_t(program->processId()), SIGTERM);
    ASSERT_TRUE(program->waitForFinished(20000));
    EXPECT_EQ(program->exitCode(), 0);

    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The saved bytes pass through gb::Utf8 so the checks can use UTF-8 text.
    QString text = QString::fromStdString(gb::Utf8(ini.readAll().toStdString()));
    // The Main keys keep their values and order, and Clip=0 follows them.
    EXPECT_TRUE(text.startsWith("[Main]\r\nAlphaBlend=40\r\nX=12\r\nY=34\r\nClip=0\r\n")) << text.toStdString();
    // History is rewritten with only its counted entry, and Favorite is written with a count of 0.
    EXPECT_TRUE(text.contains("[History]\r\nRecent=1\r\n1=/a\r\n[Favorite]\r\nFamily=0\r\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("stale"));
}

TEST_F(ProgramTest, FolderOnTheCommandLineIsOpenedAndSavedAtTheEnd) {
    QString album = Path("アルバム one");
    QDir().mkpath(album);
    // Saved in the order b, then a; the stored gallery is expected to list a.jpg first.
    for (const char* name : {"b.jpg", "a.jpg"}) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(QDir(album).filePath(name), "JPEG");
    }
    // The whole command line is one path, spaces and all.
    auto program = Start({Path("アルバム"), "one"});
    ASSERT_TRUE(WaitForLock());
    kill(pid_t(program->processId()), SIGTERM);
    ASSERT_TRUE(program->waitForFinished(20000));

    gb::AlbumInfo stored = gb::ReadAlbumInfo(album.toStdString());
    EXPECT_TRUE(stored.Stored);
    EXPECT_EQ(stored.Title, "アルバム one");
    ASSERT_EQ(stored.GalleryCount, 2);
    EXPECT_EQ(stored.Gallery(1).FileName, "a.jpg");
    // The title is the file name without its extension.
    EXPECT_EQ(stored.Gallery(2).Title, "b");
}

TEST_F(ProgramTest, ANewUserStartsWithTheShippedPluginsAnExistingFileKeepsItsList) {
    // Starts, waits for the lock, then ends the program with SIGTERM, so the exit writes the
    // settings.
    auto run = [&] {
        auto program = Start();
        ASSERT_TRUE(WaitForLock());
        kill(pid_t(program->processId()), SIGTERM);
        ASSERT_TRUE(program->waitForFinished(20000));
    };
    auto registered = [&] {
        gb::ClassProfiler ini;
        ini.ProfilePath = Path("settings/Glimmerbox.INI").toStdString();
        QStringList paths;
        // Reads the Plugins count, then keys 1 to n. A missing count reads -1 and yields no paths.
        for (int i = 1, n = ini.ReadProfileNums("Plugin", "Plugins", -1); i <= n; ++i)
            paths << QString::fromStdString(ini.ReadProfileChars("Plugin", std::to_string(i), ""));
        return paths;
    };
    QStringList shipped;
    const QDir plugins(QStringLiteral(GB_BIN_DIR "/plugins"));
    // The shipped plug-ins are the .spi files, sorted by name.
    for (const QString& name : plugins.entryList({"*.spi"}, QDir::Files, QDir::Name)) shipped << plugins.filePath(name);
    ASSERT_GE(shipped.size(), 5);

    run(); // no settings file at all
    EXPECT_EQ(registered(), shipped);

    // A settings file without a plug-in section means no plug-ins, as it always has.
    QFile ini(Path("settings/Glimmerbox.INI"));
    // Truncate replaces the file the first run wrote.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Main]\r\nX=5\r\n");
    ini.close();
    run();
    EXPECT_EQ(registered(), QStringList());
}

} // namespace
