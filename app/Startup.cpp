#include "Startup.h"

#include "FormMain.h"
#include "FormTitle.h"
#include "GeneralMain.h"
#include "MainWindowRules.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/EventLog.h"
#include "platform/FileReplace.h"
#include "platform/Folders.h"
#include "platform/InstanceLock.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "platform/TemporaryFiles.h"
#include "platform/WidgetMap.h"
#include "platform/draw/WindowContexts.h"
#include "resources/StringTable.h"
#include "shell/CompanionLibraries.h"
#include "shell/services/ClassHelp.h"
#include "toolkit/ToolkitSupport.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace gb {
namespace {

// A desktop ends programs with SIGTERM (logout, shutdown, kill), a terminal with SIGHUP
// or SIGINT. The signal handler only writes a byte to a pipe; the user-interface thread
// reads it and closes the main window, exactly as the user would.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(signalPipe[1], &byte, 1);
}

void CatchEndSignals(QPointer<FormMain>& main, bool& endRequested) {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [&main, &endRequested] {
        char buffer[16];
        while (read(signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        endRequested = true;
        if (main) main->close();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
}

} // namespace

std::string CommandLinePath(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    if (line.empty()) return line;
    // Launchers and file managers may hand the path over inside quotes: the quotes go
    // first, so that a relative folder is made absolute like an unquoted one.
    return AbsolutePath(Unquoted(line));
}

int RunProgram(int argc, char** argv, const std::function<void(FormMain&)>& installWindows) {
    ChooseWindowSystem();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glimmerbox"));
    // No display name of its own: Qt would append it to every caption ("お気に入り —
    // Glimmerbox"), and each window's caption is its own.
    // The desktop matches the windows to the desktop entry by this name (the Wayland
    // app id); on X11 the window class "Glimmerbox" names the entry (StartupWMClass).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryName));
    QApplication::setQuitOnLastWindowClosed(false);
    InstallJapaneseLocale();
    InstallFontSubstitutions();
    InstallKeyStateTracker();
    ConnectDrawingToWindowLayer();

    // The desktop may ask the program to end at any moment after it started (a
    // SIGTERM at logout): from here on that is a request to close, which saves what the
    // program holds, never the default end that loses it.
    QPointer<FormMain> main;
    bool endRequested = false;
    CatchEndSignals(main, endRequested);

    // 1. One instance at a time.
    if (!AcquireInstanceLock("glimmerbox")) {
        MsgBox(0, LoadResString(10001), AppTitle(), MB_ICONEXCLAMATION | MB_OK);
        return 0;
    }

    // Work files that a killed earlier run left behind (no running instance holds
    // them), and settings files it never got to rename into place.
    CleanStaleTemporaryFiles();
    CleanStaleReplacements(SettingsFolder());
    InstallWidgetMap();

    // 2. The splash, painted before anything else happens.
    auto* splash = new FormTitle;
    splash->Load();
    QApplication::processEvents();

    // 3. The event log; 4. the help file beside the program; 5. the random numbers.
    OpenEventLog("glimmerbox");
    HelpFile = ProgramFolder() + "/Glimmerbox.HLP";
    // Help on a control ("what's this") pops up the control's topic of the help file.
    SetWhatsThisHandler([](Hwnd window, int32_t contextId) {
        ClassHelp help;
        help.hOwnerWnd = window;
        help.Path = HelpFile;
        help.PopupHelp(contextId);
    });
    Randomize(uint32_t(std::time(nullptr)) ^ TimeGetTime());

    // 6. The main window, which opens the command line.
    main = new FormMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    if (installWindows) installWindows(*main);
    main->Form_Load(CommandLinePath(argc, argv));
    if (endRequested) main->close();
    else QApplication::exec();
    return 0;
}

} // namespace gb
