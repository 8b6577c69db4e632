#pragma once
// Window-manager hints set straight on the X server, for what Qt only sets when a
// window is first shown. Kept apart from Qt's headers: X11's macros clash with Qt's
// names.
namespace gb {
// Sets (owner != 0) or removes the owner hint (WM_TRANSIENT_FOR) of a mapped X window.
// False when the display is not X11.
bool X11SetOwnerHint(unsigned long window, unsigned long owner);

// Whether the X server shows the window now (mapped and viewable) at this client size:
// 1 yes, 0 not yet, -1 the display is not X11 or the window is unknown. Waits for the
// server to have carried out every request sent so far.
int X11WindowShownAt(unsigned long window, int width, int height);

// The colour the X server fills newly uncovered parts of the window with, before the
// program paints them (0xRRGGBB). False when the display is not X11.
bool X11SetWindowBackground(unsigned long window, unsigned rgb);
} // namespace gb
