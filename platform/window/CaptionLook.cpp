/*
 * Gives a top-level window's caption the active or inactive look by sending WM_NCACTIVATE to it.
 * On X11 it also sets or clears the urgency hint and asks the window manager to add or remove
 * demands-attention; CaptionWantsAttention reads that hint back. Without an X11 display, only the
 * message is sent.
 */
#include "CaptionLook.h"

#include "platform/WindowMessages.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace gb {
namespace {

Display* X11Display() {
    // Null when there is no GUI application or it is not running on X11.
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->display() : nullptr;
}

void AskForAttention(QWidget* top, bool attention) {
    Display* display = X11Display();
    if (!display || !top->windowHandle()) return;
    const Window window = Window(top->winId());
    // The existing hints are changed in place so that other hints survive; when there are none, a
    // zeroed struct carries only the urgency flag.
    XWMHints* hints = XGetWMHints(display, window);
    XWMHints fresh{};
    XWMHints* h = hints ? hints : &fresh;
    if (attention) h->flags |= XUrgencyHint;
    else h->flags &= ~XUrgencyHint;
    XSetWMHints(display, window, h);
    if (hints) XFree(hints);
    // The window manager's state of the window: add (1) or remove (0) the request.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = attention ? 1 : 0;
    event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_DEMANDS_ATTENTION", False));
    event.xclient.data.l[3] = 1; // asked by an ordinary program
    // A client message to the window manager goes to the root window with these masks, as the EWMH
    // convention requires.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

} // namespace

void ShowCaptionLook(Hwnd window, bool active) {
    QWidget* widget = WidgetOf(window);
    if (!widget) return;
    QWidget* top = widget->window();
    SendMessage(HandleOf(top), WM_NCACTIVATE, active ? 1 : 0, 0);
    // Attention is asked for when the look differs from the window's real state and withdrawn when
    // it matches.
    AskForAttention(top, active != top->isActiveWindow());
}

bool CaptionWantsAttention(Hwnd window) {
    QWidget* widget = WidgetOf(window);
    Display* display = X11Display();
    if (!widget || !display || !widget->window()->windowHandle()) return false;
    XWMHints* hints = XGetWMHints(display, Window(widget->window()->winId()));
    // A window with no hints does not want attention.
    const bool urgent = hints && (hints->flags & XUrgencyHint);
    if (hints) XFree(hints);
    return urgent;
}

} // namespace gb
