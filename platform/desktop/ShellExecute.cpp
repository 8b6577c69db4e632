/*
 * Turns a shell verb and a file into a ShellAction, then runs it. ShellActionFor and
 * PropertiesActionFor choose the action: "explore", "find" and property sheets call the file
 * manager's D-Bus service with an xdg-open of the folder as the fallback, "print" goes to lp, an
 * executable program is started with its split parameters, and everything else goes to xdg-open.
 * RunShellAction hands the action to a runner set by SetShellLauncher, or carries it out itself.
 * ShellExecute and ShellShowProperties refuse an empty file name, then build and run the action in
 * one step.
 */
#include "ShellExecute.h"

#include "platform/Process.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace gb {
namespace {

// Made on first call and empty until SetShellLauncher fills it, so RunShellAction does the work
// itself by default.
ShellLauncher& Launcher() {
    static ShellLauncher launcher;
    return launcher;
}

// A relative path is made absolute against the current folder first, since the file manager's
// service takes URIs, not paths.
std::string FileUri(const std::string& path) {
    return QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath()).toString().toStdString();
}

// A one-letter scheme is refused, so text like "c:name" is no address; a "file:" URL, and any text
// that names an existing file, are not addresses either.
bool IsAddress(const std::string& text) {
    QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1 && !url.isLocalFile() && !QFileInfo::exists(url.toString());
}

// A file that is a program: executable, and an ELF image or a script. The execute
// bit alone is not enough, since every file on a camera's card may carry it.
bool IsProgram(const QFileInfo& info) {
    if (!info.isFile() || !info.isExecutable()) return false;
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Only the first four bytes are read; a file beginning with "#!" counts as a script even when
    // it is shorter than that.
    QByteArray head = file.read(4);
    return head == "\x7f" "ELF" || head.startsWith("#!");
}

// waitMs stays 0, so RunShellAction starts the program detached and does not wait for it.
ShellAction Process(const std::string& program, std::vector<std::string> arguments, const std::string& folder = {}) {
    ShellAction action;
    action.kind = ShellAction::Process;
    action.program = program;
    action.arguments = std::move(arguments);
    action.workingFolder = folder;
    return action;
}

// The fallback is held through a shared_ptr, so the action stays copyable while nesting a whole
// action; it runs only when CallFileManager fails.
ShellAction FileManager(const std::string& method, const std::string& item, ShellAction fallback) {
    ShellAction action;
    action.kind = ShellAction::FileManager;
    action.method = method;
    action.uris = {FileUri(item)};
    action.fallback = std::make_shared<ShellAction>(std::move(fallback));
    return action;
}

// A folder gives itself; a file, or a path that does not exist, gives its parent: "/a/b.txt" gives
// "/a".
std::string FolderOf(const std::string& path) {
    QFileInfo info(QString::fromStdString(path));
    return (info.isDir() ? info.absoluteFilePath() : info.absolutePath()).toStdString();
}

// Fails when there is no session bus, or when the call gets an error or no reply within 5 seconds;
// only a method reply counts as success.
bool CallFileManager(const ShellAction& action) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", QString::fromStdString(action.method));
    QStringList uris;
    for (const std::string& uri : action.uris) uris << QString::fromStdString(uri);
    call << uris << QString();
    // QDBus::Block waits without running the event loop.
    QDBusMessage answer = bus.call(call, QDBus::Block, 5000);
    return answer.type() == QDBusMessage::ReplyMessage;
}

} // namespace

ShellAction ShellActionFor(const std::string& verb, const std::string& file, const std::string& parameters,
                           const std::string& workingFolder) {
    // Verbs are compared case-insensitively: "Open" and "OPEN" are both "open".
    const QString v = QString::fromStdString(verb).toLower();
    const QFileInfo info(QString::fromStdString(file));
    // A path that does not exist, such as an address, is passed on exactly as it was given.
    const std::string path = info.exists() ? info.absoluteFilePath().toStdString() : file;
    if (v == "explore" || v == "find") {
        // The file manager has no search window of its own to ask for: "find" opens the
        // folder, where its search is at hand.
        std::string folder = FolderOf(path);
        // A folder gets ShowFolders; any other item gets ShowItems, which shows it inside its
        // folder. Either falls back to xdg-open of the folder.
        if (info.isDir()) return FileManager("ShowFolders", folder, Process("xdg-open", {folder}));
        return FileManager("ShowItems", path, Process("xdg-open", {folder}));
    }
    // "--" ends lp's options, so a path starting with "-" is still read as a file name;
    // `parameters` is not used for printing.
    if (v == "print") return Process("lp", {"--", path}, workingFolder);
    // The address test comes first, so a URL is never probed as a local file.
    if (!IsAddress(file) && IsProgram(info)) {
        std::vector<std::string> arguments;
        // Shell-like quoting is followed: `a "b c"` gives the two arguments a and b c.
        for (const QString& argument : QProcess::splitCommand(QString::fromStdString(parameters)))
            arguments.push_back(argument.toStdString());
        return Process(path, std::move(arguments), workingFolder);
    }
    // "open", "edit" and the default action: the desktop's application for the item.
    return Process("xdg-open", {path}, workingFolder);
}

ShellAction PropertiesActionFor(const std::string& file) {
    QFileInfo info(QString::fromStdString(file));
    std::string path = info.exists() ? info.absoluteFilePath().toStdString() : file;
    return FileManager("ShowItemProperties", path, Process("xdg-open", {FolderOf(path)}));
}

void SetShellLauncher(ShellLauncher launcher) { Launcher() = std::move(launcher); }

bool RunShellAction(const ShellAction& action) {
    // A runner that is set takes the whole action, fallbacks included.
    if (Launcher()) return Launcher()(action);
    switch (action.kind) {
    case ShellAction::None: return false;
    case ShellAction::Process: {
        // StartProgramAndWait takes no working folder, so an action that has one is started
        // detached and its waitMs is ignored.
        if (action.waitMs > 0 && action.workingFolder.empty()) {
            // A program that fails at once (a mail command without a mail program) is
            // a failure; one that goes on running has started.
            const ProgramOutcome outcome = StartProgramAndWait(action.program, action.arguments, action.waitMs);
            // Still running after the wait, or ended with status 0, counts as started; any other
            // outcome is false.
            return outcome.kind == ProgramOutcome::StillRunning ||
                   (outcome.kind == ProgramOutcome::Exited && outcome.exitCode == 0);
        }
        QStringList arguments;
        for (const std::string& argument : action.arguments) arguments << QString::fromStdString(argument);
        // True when the process could be started; its exit status is never seen.
        return QProcess::startDetached(QString::fromStdString(action.program), arguments,
                                       QString::fromStdString(action.workingFolder));
    }
    case ShellAction::FileManager:
        if (CallFileManager(action)) return true;
        // A missing fallback makes a failed call return false.
        return action.fallback && RunShellAction(*action.fallback);
    }
    return false;
}

bool ShellExecute(Hwnd, const std::string& verb, const std::string& file, const std::string& parameters,
                  const std::string& workingFolder, int) {
    // An empty name fails before any action is built.
    if (file.empty()) return false;
    return RunShellAction(ShellActionFor(verb, file, parameters, workingFolder));
}

bool ShellShowProperties(Hwnd, const std::string& file) {
    if (file.empty()) return false;
    return RunShellAction(PropertiesActionFor(file));
}

} // namespace gb
