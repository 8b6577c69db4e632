#pragma once
// Keeps the windows alive in the middle of a long piece of work that runs on the
// user-interface thread: the desktop's window events and the pending paints are
// handled, so every window repaints what was uncovered and a window just shown
// appears. Timers and sockets wait for the message loop: their handlers would start
// other work in the middle of this one (a slideshow tick, a download's arrival).
namespace gb {

// With `input`, mouse and keys are handled too; a modal window on top (a progress
// window with its Cancel button) is then the only one they reach. Without it they
// wait, like timers, and so do close requests.
void PumpWindowEvents(bool input);

} // namespace gb
