// Test entry point: one QApplication (offscreen unless a display was chosen), the
// Japanese locale and fonts, a private settings and runtime folder per test program.
#include "platform/Desktop.h"
#include "platform/Folders.h"
#include "platform/KeyState.h"
#include "platform/ProgramState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every test starts from the program's state as a new run has it, whatever the tests
// before it did (in any order: the tests run shuffled), and leaves nothing behind.
class FreshProgramState : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { scope_ = std::make_unique<gb::ScopedProgramState>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { scope_.reset(); }

private:
    std::unique_ptr<gb::ScopedProgramState> scope_;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("GLIMMERBOX_HOME", QDir(home.path()).filePath("settings").toUtf8());
    qputenv("XDG_RUNTIME_DIR", QDir(home.path()).filePath("run").toUtf8());
    // Nothing a test does reaches the real home (a PDF printed, the trash, recent files).
    QDir().mkpath(QDir(home.path()).filePath("home"));
    qputenv("HOME", QDir(home.path()).filePath("home").toUtf8());
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) qunsetenv(name);
    QDir().mkpath(QDir(home.path()).filePath("run"));
    QFile::setPermissions(QDir(home.path()).filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QApplication app(argc, argv);
    gb::InstallJapaneseLocale();
    gb::InstallFontSubstitutions();
    gb::InstallKeyStateTracker();
#ifdef GB_BIN_DIR
    gb::SetProgramFolder(GB_BIN_DIR);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgramState);
    return RUN_ALL_TESTS();
}
