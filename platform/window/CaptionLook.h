#pragma once
// The look of a top-level window's caption, shown on demand: active or inactive,
// whatever the window's own state (a flash), and back again.
#include "platform/WindowHandle.h"

namespace gb {

// Gives the caption of `window`'s top-level window the active (true) or inactive look.
// The window's procedure receives WM_NCACTIVATE with the look, so that a caption the
// window draws itself follows. Where the window is an X11 window, a look other than
// the window's own state asks the window manager for attention (the urgency hint and
// _NET_WM_STATE_DEMANDS_ATTENTION), which it shows on the caption and the task bar;
// the window's own look withdraws that request.
void ShowCaptionLook(Hwnd window, bool active);

// Whether the X11 window manager is being asked for attention for the window.
bool CaptionWantsAttention(Hwnd window);

} // namespace gb
