#pragma once
// The program as a person meets it: started on a virtual X server of its own with a
// window manager (openbox), driven with real X input (XTEST), and watched through what
// the screen shows, the window manager's window list and the files the program writes.
// Every session has its own home, settings, runtime folder and display, and ends them
// all when it ends. Waiting is always for a window, a file or a state, with a time
// limit; never for a fixed time.
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace gb::e2e {

// One visible control of the program, as its widget map reports it.
struct Control {
    QString kind, window, text, tip;
    QRect rect;
    bool enabled = false, checked = false;
    unsigned long windowId = 0; // the native id of the control's window
    // Where a person clicks it: the middle; for check and option buttons, which take
    // clicks only on their box and text, their box.
    QPoint Centre() const {
        if (kind == QStringLiteral("QRadioButton") || kind == QStringLiteral("QCheckBox"))
            return {rect.left() + 8, rect.center().y()};
        return rect.center();
    }
};

// One top-level window that the window manager manages.
struct TopWindow {
    unsigned long id = 0;
    QString title;
    QRect client; // in screen pixels
    bool viewable = false;
    std::vector<std::string> states; // _NET_WM_STATE atoms, e.g. "_NET_WM_STATE_ABOVE"
};

// How long a step waits for the state it needs: long enough for a machine whose cores
// are all busy with other work.
constexpr int kWait = 20000;

class DesktopSession {
public:
    // Starts the display and the window manager; the program is started by Start.
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Folders of this session.
    const std::string& Home() const { return home_; }
    std::string SettingsFolder() const { return home_ + "/.config/glimmerbox"; }
    std::string SettingsFile() const { return SettingsFolder() + "/Glimmerbox.INI"; }
    // A copy of the sample album in the session's home.
    std::string SampleAlbum(const std::string& name = "album");

    // Starts the program with these arguments; false when it did not start.
    bool Start(const std::vector<std::string>& arguments);
    bool Running();
    // Waits for the program to end by itself; its exit status, or nullopt on timeout.
    std::optional<int> WaitForExit(int timeoutMs = 2 * kWait);
    // Ends the program as the desktop does (SIGTERM) and waits for it.
    std::optional<int> Terminate(int timeoutMs = 2 * kWait);
    std::string ProgramOutput() const;

    // Windows.
    std::vector<TopWindow> Windows();
    std::optional<TopWindow> FindWindow(const std::function<bool(const TopWindow&)>& match);
    // The first viewable window whose title contains `part`, waiting for it.
    std::optional<TopWindow> WaitForWindow(const QString& part, int timeoutMs = kWait);
    bool WaitForNoWindow(const QString& part, int timeoutMs = kWait);
    std::optional<TopWindow> ActiveWindow();
    // The managed windows from the bottom of the stack to its top.
    std::vector<unsigned long> Stacking();
    // The main window: the frameless 320 x 60 panel titled "Glimmerbox".
    std::optional<TopWindow> MainWindow();

    // The program's visible controls (asks the program for its widget map), placed on
    // the screen where the window system has their window: the program's own idea of a
    // window's place can lag behind the window manager's for a while on a busy machine.
    std::vector<Control> Controls();
    // Whether the program's "what's this?" mode waits for a click, waiting for it.
    bool WaitForWhatsThisMode(int timeoutMs = kWait);
    // Waits until keys go to the program: the window manager's active window is the
    // program's active window (Key and Type wait for it before they press anything).
    bool WaitForInputFocus(int timeoutMs = kWait);
    // The first visible control of `kind` ("" any) whose text or tool tip is `label`
    // (compared without "&" and without a trailing "..."), waiting for it (and, with
    // `enabled`, for it to take input).
    std::optional<Control> WaitForControl(const QString& label, const QString& kind = {}, int timeoutMs = kWait,
                                          bool enabled = false);

    // Real input through XTEST.
    void MoveTo(QPoint at);
    void Click(QPoint at, int button = 1);
    void DoubleClick(QPoint at);
    void Press(QPoint at, int button = 1);
    void Release(int button = 1);
    // A key by its X name ("Escape", "Return", "F1", "space", "Right", "a"), with
    // modifiers "ctrl", "alt", "shift".
    void Key(const std::string& name, const std::vector<std::string>& modifiers = {});
    void Type(const std::string& ascii);
    // Clicks the control once it is there and takes input.
    bool ClickControl(const QString& label, const QString& kind = {});

    // What the screen shows (the server's frame buffer), and saving it for a person to
    // look at (in the folder of GB_E2E_SHOTS when set).
    QImage Screen();
    void SaveScreen(const std::string& name);

    // The window manager's windows (stacking order, active one) and the program's
    // control map, as text: what a failing step prints so that a reader sees what the
    // screen held.
    std::string Describe();

    // Polls `condition` until it holds or the time is up.
    static bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kWait);

    static std::string ReadFile(const std::string& path);

private:
    void StartDisplay();
    void StartWindowManager();
    std::vector<std::string> Environment() const;
    void Sync();

    std::string root_;   // the session's temporary folder
    std::string home_;
    std::string frames_; // the frame-buffer folder of the server
    std::string display_;
    void* x_ = nullptr; // Display*
    pid_t server_ = -1, manager_ = -1, program_ = -1;
    std::string log_;
    int mapRequests_ = 0; // widget maps asked for; each answer carries its number
    // From the last widget map: the program's active window and "what's this?" mode.
    unsigned long programActive_ = 0;
    bool whatsThis_ = false;
};

} // namespace gb::e2e
