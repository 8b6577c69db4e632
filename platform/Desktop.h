#pragma once
// Desktop facts and the start-up settings of the program's look: screen units, font
// names, the Japanese locale, system colours.
#include <cstdint>
#include <string>

namespace gb {

// 1440 divided by the screen's logical dots per inch (15 at 96 DPI).
int TwipsPerPixelX();
int TwipsPerPixelY();

// Maps the Windows font names the program uses to the fonts of this desktop ("MS UI
// Gothic" and "ＭＳ Ｐゴシック" to IPA P Gothic, "ＭＳ Ｐ明朝" to IPA P Mincho, "Tahoma"
// to DejaVu Sans), so that widgets may name them directly. Called once at start.
void InstallFontSubstitutions();
// The family this desktop uses for `name`.
std::string MapFontName(const std::string& name);

// The program's own widgets (calendars, dates) speak Japanese whatever the desktop's
// locale is.
void InstallJapaneseLocale();

// Chooses the window system, before the application starts. The program places its
// windows, keeps its controller above the picture and asks for the keyboard's state:
// an X server gives all three, a Wayland compositor none to its native clients. So
// where an X server is reachable (an X11 session, or XWayland in a Wayland session) the
// program runs on it; only without one does it run as a native Wayland client. A
// platform the user chose (QT_QPA_PLATFORM) is kept.
void ChooseWindowSystem();
// True when the program runs as a native Wayland client: the desktop places every
// window, keeps none above the others at the program's wish, and tells no window's
// place (the program then keeps the places it read).
bool NativeWayland();
// The name the desktop knows the program by: its desktop entry
// ("org.glimmerbox.Glimmerbox"), which is also the Wayland app id.
constexpr const char* kDesktopEntryName = "org.glimmerbox.Glimmerbox";

// The platform's version word: a modern NT-family value (major version 10 in the low
// byte, the high bit clear), so that the program takes its NT paths.
constexpr uint32_t PlatformVersionWord() { return 0x0000000A; }

// The hourglass pointer over the whole program while on.
void SetBusyCursor(bool on);

// The platform's system colours as the colour codes a control's colour may hold instead
// of an RGB value: the high bit set, the system-colour index in the low byte.
enum SystemColour : uint32_t {
    ColorScrollBar = 0x80000000, ColorDesktop = 0x80000001, ColorActiveCaption = 0x80000002,
    ColorInactiveCaption = 0x80000003, ColorMenu = 0x80000004, ColorWindow = 0x80000005,
    ColorWindowFrame = 0x80000006, ColorMenuText = 0x80000007, ColorWindowText = 0x80000008,
    ColorCaptionText = 0x80000009, ColorActiveBorder = 0x8000000A, ColorInactiveBorder = 0x8000000B,
    ColorAppWorkspace = 0x8000000C, ColorHighlight = 0x8000000D, ColorHighlightText = 0x8000000E,
    ColorButtonFace = 0x8000000F, ColorButtonShadow = 0x80000010, ColorGrayText = 0x80000011,
    ColorButtonText = 0x80000012, ColorInactiveCaptionText = 0x80000013, ColorButtonHighlight = 0x80000014,
    Color3DDarkShadow = 0x80000015, Color3DLight = 0x80000016, ColorInfoText = 0x80000017,
    ColorInfoBackground = 0x80000018, ColorHotTrack = 0x8000001A, ColorGradientActiveCaption = 0x8000001B,
    ColorGradientInactiveCaption = 0x8000001C, ColorMenuHighlight = 0x8000001D, ColorMenuBar = 0x8000001E,
};

// The index of a system colour, as the platform numbers them (button face 15 ...).
constexpr int SystemColourIndex(SystemColour colour) { return int(colour & 0xFF); }

// The colour of a platform system-colour index as 0x00BBGGRR; 0 for an unknown index.
uint32_t GetSysColor(int index);

} // namespace gb
