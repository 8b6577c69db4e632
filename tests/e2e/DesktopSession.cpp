/*
 * Runs the program under test on a private desktop. The constructor makes a temporary folder,
 * starts a virtual X server (Xvfb) in it, then a window manager (openbox); Start then launches the
 * program with an environment that points its home, settings, runtime folder and widget-map file
 * into that folder. The program is observed through root-window properties set by the window
 * manager, a widget map it writes to a file on SIGUSR1, and the server's frame buffer file. Input
 * goes through XTEST on the session's X connection, and each fake event is followed by an XSync.
 * The destructor stops the program, the manager, the connection and the server, in that order, and
 * then deletes the folder.
 */
#include "DesktopSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef GB_BIN_DIR
#error "GB_BIN_DIR names the program folder"
#endif
#ifndef GB_SOURCE_DIR
#error "GB_SOURCE_DIR names the source tree"
#endif

namespace gb::e2e {
namespace {

// The header keeps the connection as a void* so that it needs no Xlib headers; this casts it back.
Display* Dpy(void* x) { return static_cast<Display*>(x); }

// Forks and execs argv with exactly env as its environment, so only what env lists reaches the
// child. The parent gets the child's pid, or -1 when fork fails; a child whose exec fails exits
// with 127.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& log,
            int keepFd = -1) {
    // The char pointers point into the caller's strings, which stay alive until exec copies them.
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // The child: its own process group, so that ending it ends what it started.
    setpgid(0, 0);
    // If the log cannot be opened, the child keeps the parent's stdout and stderr.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    const int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0);
    // keepFd stays open so that Xvfb can write its display number to the pipe given by -displayfd.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd) close(fd);
    execvpe(args[0], args.data(), envp.data());
    // _exit rather than exit, so the forked copy runs none of the parent's atexit handlers and
    // does not flush its copied stdio buffers.
    _exit(127);
}

// Signals the child's process group (negative pid) and the child itself, then polls up to 200
// times every 10 ms (2 s) before SIGKILL and a blocking wait. Sets pid to -1, so a second call
// does nothing.
void End(pid_t& pid, int signal = SIGTERM) {
    if (pid <= 0) return;
    kill(-pid, signal);
    kill(pid, signal);
    for (int i = 0; i < 200; ++i) {
        // Non-zero means the child was reaped, or it is no child any more (-1); either way the
        // wait is over.
        if (waitpid(pid, nullptr, WNOHANG) != 0) {
            pid = -1;
            return;
        }
        QThread::msleep(10);
    }
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Reads up to 4096 32-bit units of a property as raw bytes: count items of format/8 bytes each, so
// a UTF8_STRING of format 8 with count 5 gives 5 bytes. Returns an empty string when nothing comes
// back.
std::string Property(Display* d, Window w, const char* name, const char* type) {
    Atom actual;
    int format;
    unsigned long count = 0, rest;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, XInternAtom(d, type, False), &actual,
                           &format, &count, &rest, &data) == Success &&
        data) {
        value.assign(reinterpret_cast<char*>(data), count * (format / 8));
        XFree(data);
    }
    return value;
}

// Xlib hands format-32 items back as C longs, 8 bytes each on a 64-bit machine, so they are read
// as unsigned long. A property of any other format gives an empty vector.
std::vector<unsigned long> Longs(Display* d, Window w, const char* name, Atom type) {
    Atom actual;
    int format;
    unsigned long count = 0, rest;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &actual, &format, &count, &rest,
                           &data) == Success &&
        data && format == 32) {
        auto* longs = reinterpret_cast<unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    // Freed outside the check, because data can be set even when the format is not 32.
    if (data) XFree(data);
    return values;
}

// Normalises a label for comparison: removes every "&", one trailing "..." and one trailing "…",
// then trims it. For example, "&Open..." becomes "Open".
QString Plain(QString label) {
    label.remove('&');
    if (label.endsWith(QStringLiteral("..."))) label.chop(3);
    if (label.endsWith(QStringLiteral("…"))) label.chop(1);
    return label.trimmed();
}

// Replaces the default Xlib handler, which ends the process, so that an error such as a window
// vanishing between listing and querying does not end the test run.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

// The run folder is made 0700, as XDG_RUNTIME_DIR must be. The display has to exist before the
// window manager can start on it.
DesktopSession::DesktopSession() {
    char pattern[] = "/tmp/gb-e2e-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    root_ = pattern;
    home_ = root_ + "/home";
    frames_ = root_ + "/frames";
    log_ = root_ + "/program.log";
    for (const std::string& folder : {home_, frames_, home_ + "/.config", home_ + "/.local/share", root_ + "/run"})
        QDir().mkpath(QString::fromStdString(folder));
    chmod((root_ + "/run").c_str(), 0700);
    StartDisplay();
    StartWindowManager();
}

// The program is killed outright. The X connection is closed before the server ends, and the
// folder is removed last, after every process that writes into it has ended.
DesktopSession::~DesktopSession() {
    End(program_, SIGKILL);
    End(manager_);
    if (x_) XCloseDisplay(Dpy(x_));
    End(server_);
    QDir(QString::fromStdString(root_)).removeRecursively();
}

// With -displayfd, Xvfb picks a free display number itself and writes it, followed by a newline,
// to the given fd. The digits are read one at a time, each with a 2 * kWait poll, so "42\n" gives
// ":42".
void DesktopSession::StartDisplay() {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("no pipe");
    server_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-fbdir", frames_,
                     "-nolisten", "tcp", "-noreset"},
                    {"PATH=" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin")}, root_ + "/xvfb.log",
                    fds[1]);
    // Closing the parent's write end lets read see end of file if Xvfb dies before writing
    // anything.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 2 * kWait) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) throw std::runtime_error("the virtual X server did not start");
    display_ = ":" + number;
    // The error handler is installed before the connection opens, so it covers every request this
    // session makes.
    XSetErrorHandler(IgnoreErrors);
    x_ = XOpenDisplay(display_.c_str());
    if (!x_) throw std::runtime_error("cannot open " + display_);
    int event, error, major, minor;
    // Every fake mouse and key event needs the XTEST extension.
    if (!XTestQueryExtension(Dpy(x_), &event, &error, &major, &minor)) throw std::runtime_error("no XTEST");
}

// The manager counts as ready once it has set _NET_SUPPORTING_WM_CHECK on the root window.
void DesktopSession::StartWindowManager() {
    manager_ = Spawn({"openbox", "--sm-disable"}, Environment(), root_ + "/openbox.log");
    Display* d = Dpy(x_);
    const bool ready = WaitUntil([&] {
        return !Longs(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
    }, 2 * kWait);
    if (!ready) throw std::runtime_error("the window manager did not start");
}

// Built from scratch: only PATH comes from the test's environment. The widget map path here is the
// file that Controls reads.
std::vector<std::string> DesktopSession::Environment() const {
    std::vector<std::string> env = {
        "PATH=" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin"),
        "HOME=" + home_,
        "XDG_CONFIG_HOME=" + home_ + "/.config",
        "XDG_DATA_HOME=" + home_ + "/.local/share",
        "XDG_CACHE_HOME=" + home_ + "/.cache",
        "XDG_RUNTIME_DIR=" + root_ + "/run",
        "DISPLAY=" + display_,
        "QT_QPA_PLATFORM=xcb",
        "GLIMMERBOX_AUDIO=fake",
        "GLIMMERBOX_WIDGET_MAP=" + root_ + "/widgets.txt",
        "LANG=C.UTF-8",
    };
    return env;
}

// Copies only the files directly inside samples/album, not its subfolders. QFile::copy does not
// overwrite, so calling it again with the same name keeps the earlier copies.
std::string DesktopSession::SampleAlbum(const std::string& name) {
    const QString target = QString::fromStdString(home_ + "/" + name);
    QDir().mkpath(target);
    const QDir samples(QStringLiteral(GB_SOURCE_DIR "/samples/album"));
    for (const QString& file : samples.entryList(QDir::Files)) QFile::copy(samples.filePath(file), target + "/" + file);
    return target.toStdString();
}

// Returns false only when fork fails; an exec failure shows up later as exit status 127.
bool DesktopSession::Start(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {std::string(GB_BIN_DIR) + "/glimmerbox"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    program_ = Spawn(argv, Environment(), log_);
    return program_ > 0;
}

// Non-blocking: false once the child has exited or was never started.
bool DesktopSession::Running() { return program_ > 0 && waitpid(program_, nullptr, WNOHANG) == 0; }

// Returns the exit code, or 128 plus the signal number as shells report it, so a SIGTERM gives
// 143. The wait also stops, with no result, when waitpid fails.
std::optional<int> DesktopSession::WaitForExit(int timeoutMs) {
    if (program_ <= 0) return std::nullopt;
    int status = 0;
    std::optional<int> result;
    WaitUntil([&] {
        const pid_t done = waitpid(program_, &status, WNOHANG);
        if (done == program_) result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return done != 0;
    }, timeoutMs);
    if (result) program_ = -1;
    return result;
}

// Unlike End, only the program itself is signalled, not its process group.
std::optional<int> DesktopSession::Terminate(int timeoutMs) {
    if (program_ <= 0) return std::nullopt;
    kill(program_, SIGTERM);
    return WaitForExit(timeoutMs);
}

std::string DesktopSession::ProgramOutput() const { return ReadFile(log_); }

// Lists the windows in _NET_CLIENT_LIST order. A window whose attributes cannot be read, for
// example because it has just closed, is left out.
std::vector<TopWindow> DesktopSession::Windows() {
    Display* d = Dpy(x_);
    std::vector<TopWindow> windows;
    for (unsigned long id : Longs(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
        TopWindow w;
        w.id = id;
        std::string title = Property(d, id, "_NET_WM_NAME", "UTF8_STRING");
        // The UTF-8 title takes precedence; otherwise the older WM_NAME string is used.
        if (title.empty()) title = Property(d, id, "WM_NAME", "STRING");
        w.title = QString::fromUtf8(title.c_str(), int(title.size()));
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, id, &a)) continue;
        w.viewable = a.map_state == IsViewable;
        int x = 0, y = 0;
        Window child;
        // Translating the client's (0,0) to root coordinates gives the client area's screen
        // position, excluding the frame the manager adds.
        XTranslateCoordinates(d, id, DefaultRootWindow(d), 0, 0, &x, &y, &child);
        w.client = QRect(x, y, a.width, a.height);
        for (unsigned long atom : Longs(d, id, "_NET_WM_STATE", XA_ATOM)) {
            char* name = XGetAtomName(d, atom);
            if (name) {
                w.states.emplace_back(name);
                XFree(name);
            }
        }
        windows.push_back(w);
    }
    return windows;
}

std::optional<TopWindow> DesktopSession::FindWindow(const std::function<bool(const TopWindow&)>& match) {
    for (const TopWindow& w : Windows())
        if (match(w)) return w;
    return std::nullopt;
}

std::optional<TopWindow> DesktopSession::WaitForWindow(const QString& part, int timeoutMs) {
    std::optional<TopWindow> found;
    WaitUntil([&] {
        found = FindWindow([&](const TopWindow& w) { return w.viewable && w.title.contains(part); });
        return found.has_value();
    }, timeoutMs);
    return found;
}

bool DesktopSession::WaitForNoWindow(const QString& part, int timeoutMs) {
    return WaitUntil([&] {
        return !FindWindow([&](const TopWindow& w) { return w.viewable && w.title.contains(part); });
    }, timeoutMs);
}

// Empty when the manager reports no active window, or when that window is not in its client list.
std::optional<TopWindow> DesktopSession::ActiveWindow() {
    Display* d = Dpy(x_);
    const std::vector<unsigned long> active = Longs(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (active.empty()) return std::nullopt;
    return FindWindow([&](const TopWindow& w) { return w.id == active.front(); });
}

std::vector<unsigned long> DesktopSession::Stacking() {
    Display* d = Dpy(x_);
    return Longs(d, DefaultRootWindow(d), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

// Both the title and the client size must match exactly.
std::optional<TopWindow> DesktopSession::MainWindow() {
    return FindWindow([](const TopWindow& w) {
        return w.viewable && w.title == QStringLiteral("Glimmerbox") && w.client.size() == QSize(320, 60);
    });
}

// Sends SIGUSR1 and waits for widgets.txt to start with "# N", where N is at least this request's
// number. Each further line holds 13 tab-separated fields: kind, window, text, tip, x, y, width,
// height, enabled, checked, window id in hex, and the program's own idea of that window's
// position.
std::vector<Control> DesktopSession::Controls() {
    std::vector<Control> controls;
    if (program_ <= 0) return controls;
    const std::string path = root_ + "/widgets.txt";
    // Every request is answered by a map with its number, or a later one; a map that
    // answers an earlier request (late, on a busy machine) is never taken for this one.
    const int wanted = ++mapRequests_;
    kill(program_, SIGUSR1);
    std::string text;
    const bool answered = WaitUntil([&] {
        text = ReadFile(path);
        // A file that is missing or not yet written has no "# " prefix and so counts as 0.
        const int count = text.rfind("# ", 0) == 0 ? std::atoi(text.c_str() + 2) : 0;
        return count >= wanted;
    }, kWait);
    if (!answered) return controls; // no map: the caller waits and asks again
    // Where the window manager has each window it manages.
    std::map<unsigned long, QPoint> placed;
    for (const TopWindow& w : Windows()) placed[w.id] = w.client.topLeft();
    std::istringstream lines(text);
    std::string line;
    // Skips the "# N" header line.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        const QStringList f = QString::fromUtf8(line.c_str()).split('\t');
        // A shorter line, which may be one the program is still writing, is skipped.
        if (f.size() < 13) continue;
        Control c;
        c.kind = f[0];
        c.window = f[1];
        c.text = f[2];
        c.tip = f[3];
        c.rect = QRect(f[4].toInt(), f[5].toInt(), f[6].toInt(), f[7].toInt());
        c.enabled = f[8] == "1";
        c.checked = f[9] == "1";
        c.windowId = f[10].toULong(nullptr, 16);
        // The "state" line carries no control; it records the program's active window and whether
        // it is in "what's this?" mode.
        if (c.kind == QStringLiteral("state")) {
            programActive_ = c.windowId;
            whatsThis_ = c.text == QStringLiteral("whats-this");
            continue;
        }
        // A managed window is where the window manager put it; a pop-up (a menu, a
        // tool tip) is where the program put it.
        const auto at = placed.find(c.windowId);
        // For example, if the program puts its window at (100,100) but the manager has it at
        // (110,130), a control at (120,140) moves to (130,170).
        if (at != placed.end()) c.rect.translate(at->second - QPoint(f[11].toInt(), f[12].toInt()));
        controls.push_back(c);
    }
    return controls;
}

// Each poll asks for a new map, because whatsThis_ changes only when a map is read.
bool DesktopSession::WaitForWhatsThisMode(int timeoutMs) {
    return WaitUntil([&] {
        Controls();
        return whatsThis_;
    }, timeoutMs);
}

bool DesktopSession::WaitForInputFocus(int timeoutMs) {
    return WaitUntil([&] {
        Controls();
        const std::optional<TopWindow> active = ActiveWindow();
        // Both sides must name the same window, and programActive_ of 0 means no map has reported
        // one yet.
        return programActive_ != 0 && active && active->id == programActive_;
    }, timeoutMs);
}

// A window missing from the stacking list gets index -1. The last line is written after Controls()
// has run, so it shows the state from the newest map.
std::string DesktopSession::Describe() {
    auto rect = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    std::ostringstream out;
    const std::optional<TopWindow> active = ActiveWindow();
    out << "windows, bottom to top:\n";
    const std::vector<unsigned long> stack = Stacking();
    for (const TopWindow& w : Windows()) {
        const auto at = std::find(stack.begin(), stack.end(), w.id);
        out << "  [" << (at == stack.end() ? -1 : int(at - stack.begin())) << "] 0x" << std::hex << w.id << std::dec
            << " \"" << w.title.toStdString() << "\" " << rect(w.client) << (w.viewable ? "" : " unmapped")
            << (active && active->id == w.id ? " ACTIVE" : "");
        for (const std::string& state : w.states) out << " " << state;
        out << "\n";
    }
    out << "controls:\n";
    for (const Control& c : Controls())
        out << "  " << c.kind.toStdString() << " [" << c.window.toStdString() << "] \"" << c.text.toStdString()
            << "\" tip \"" << c.tip.toStdString() << "\" " << rect(c.rect) << (c.enabled ? "" : " disabled")
            << (c.checked ? " checked" : "") << " in 0x" << std::hex << c.windowId << std::dec << "\n";
    out << "the program's active window: 0x" << std::hex << programActive_ << std::dec
        << (whatsThis_ ? ", in \"what's this?\" mode" : "") << "\n";
    return out.str();
}

std::optional<Control> DesktopSession::WaitForControl(const QString& label, const QString& kind, int timeoutMs,
                                                      bool enabled) {
    std::optional<Control> found;
    const QString wanted = Plain(label);
    WaitUntil([&] {
        for (const Control& c : Controls()) {
            if (!kind.isEmpty() && c.kind != kind) continue;
            // An empty rectangle, such as a hidden or zero-sized control, is never returned,
            // because it cannot be clicked.
            if (c.rect.isEmpty() || (enabled && !c.enabled)) continue;
            if (Plain(c.text) == wanted || Plain(c.tip) == wanted) {
                found = c;
                return true;
            }
        }
        return false;
    }, timeoutMs);
    return found;
}

// XSync flushes the request queue and waits until the server has handled it, so each fake event
// has reached the server before the next step.
void DesktopSession::Sync() { XSync(Dpy(x_), False); }

void DesktopSession::MoveTo(QPoint at) {
    // Screen -1 means the current screen; the coordinates are absolute screen pixels.
    XTestFakeMotionEvent(Dpy(x_), -1, at.x(), at.y(), CurrentTime);
    Sync();
}

void DesktopSession::Press(QPoint at, int button) {
    MoveTo(at);
    QThread::msleep(30); // the pointer's arrival is an event of its own for the program
    XTestFakeButtonEvent(Dpy(x_), unsigned(button), True, CurrentTime);
    Sync();
}

void DesktopSession::Release(int button) {
    XTestFakeButtonEvent(Dpy(x_), unsigned(button), False, CurrentTime);
    Sync();
}

void DesktopSession::Click(QPoint at, int button) {
    Press(at, button);
    // The button is held briefly, so that press and release arrive as separate events.
    QThread::msleep(20);
    Release(button);
}

void DesktopSession::DoubleClick(QPoint at) {
    Click(at);
    // 60 ms between clicks stays well within the usual double-click interval.
    QThread::msleep(60);
    Click(at);
}

// Any modifier other than "ctrl" or "alt" is treated as Shift_L. Modifiers go down in the order
// given and come up in reverse, around a single press of the key.
void DesktopSession::Key(const std::string& name, const std::vector<std::string>& modifiers) {
    WaitForInputFocus();
    Display* d = Dpy(x_);
    std::vector<KeyCode> held;
    for (const std::string& m : modifiers) {
        const char* sym = m == "ctrl" ? "Control_L" : m == "alt" ? "Alt_L" : "Shift_L";
        held.push_back(XKeysymToKeycode(d, XStringToKeysym(sym)));
    }
    for (KeyCode k : held) XTestFakeKeyEvent(d, k, True, CurrentTime);
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(name.c_str()));
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    for (auto it = held.rbegin(); it != held.rend(); ++it) XTestFakeKeyEvent(d, *it, False, CurrentTime);
    Sync();
    QThread::msleep(20);
}

// Each character becomes an X keysym name: punctuation through the table, any other character
// (letters, digits) as itself. A character with no keycode on this server is skipped without
// notice.
void DesktopSession::Type(const std::string& ascii) {
    WaitForInputFocus();
    static const std::pair<char, const char*> names[] = {
        {' ', "space"},  {':', "colon"},      {'/', "slash"},    {'.', "period"},   {'-', "minus"},
        {'_', "underscore"}, {'?', "question"}, {'=', "equal"},  {'&', "ampersand"}, {'%', "percent"},
        {',', "comma"},  {';', "semicolon"}, {'~', "asciitilde"}, {'+', "plus"},     {'#', "numbersign"}};
    Display* d = Dpy(x_);
    for (char c : ascii) {
        std::string name(1, c);
        for (const auto& [ch, n] : names)
            if (ch == c) name = n;
        const KeySym sym = XStringToKeysym(name.c_str());
        const KeyCode code = XKeysymToKeycode(d, sym);
        if (!code) continue;
        // A character on the shifted level of its key is typed with Shift.
        const bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym && XkbKeycodeToKeysym(d, code, 0, 1) == sym;
        const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
        if (shifted) XTestFakeKeyEvent(d, shift, True, CurrentTime);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(d, shift, False, CurrentTime);
        Sync();
        QThread::msleep(5);
    }
}

bool DesktopSession::ClickControl(const QString& label, const QString& kind) {
    // A window just shown may still be placed by the window manager or the program:
    // the control is clicked where two readings of the map in a row agree.
    std::optional<Control> c;
    // The outer wait uses the default kWait, and each reading may wait kWait itself. When the
    // first reading finds nothing, the loop stops with c empty, and the method returns false.
    const bool settled = WaitUntil([&] {
        const std::optional<Control> first = WaitForControl(label, kind, kWait, true);
        if (!first) return true;
        c = WaitForControl(label, kind, kWait, true);
        return c && c->rect == first->rect;
    });
    if (!settled || !c) return false;
    Click(c->Centre());
    return true;
}

// Xvfb's frame buffer file is in XWD format: a header of big-endian 32-bit words (header size,
// width, height, bits per pixel, bytes per line, colour count), followed by 12-byte colour
// entries, then the pixels.
QImage DesktopSession::Screen() {
    Sync();
    const std::string bytes = ReadFile(frames_ + "/Xvfb_screen0");
    // The fixed part of an XWD header is 25 words (100 bytes); anything shorter cannot be read.
    if (bytes.size() < 100) return {};
    auto field = [&](int index) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + 4 * index, 4);
        return ntohl(v);
    };
    const uint32_t headerSize = field(0), width = field(4), height = field(5), bitsPerPixel = field(11),
                   bytesPerLine = field(12), colours = field(19);
    const size_t start = headerSize + size_t(colours) * 12;
    // Only 32-bit pixels are accepted, and the file must hold every row. Each row copies width * 4
    // bytes, and any padding up to bytesPerLine is skipped.
    if (bitsPerPixel != 32 || bytes.size() < start + size_t(bytesPerLine) * height) return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(image.scanLine(int(y)), bytes.data() + start + size_t(y) * bytesPerLine, size_t(width) * 4);
    return image;
}

void DesktopSession::SaveScreen(const std::string& name) {
    const char* folder = getenv("GB_E2E_SHOTS");
    // Does nothing unless GB_E2E_SHOTS is set and not empty. The file is named name + ".png", and
    // the format follows from that suffix.
    if (!folder || !*folder) return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    Screen().save(QString::fromLocal8Bit(folder) + "/" + QString::fromStdString(name) + ".png");
}

// The condition is checked before the clock, so it runs at least once even with a zero timeout. A
// slow condition can make the wait run past timeoutMs.
bool DesktopSession::WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (condition()) return true;
        if (waited.elapsed() >= timeoutMs) return false;
        QThread::msleep(25);
    }
}

// Returns an empty string when the file cannot be opened, which callers treat as "not written
// yet".
std::string DesktopSession::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace gb::e2e
