/*
 * Sends requests to the X server over Qt's own connection. QtDisplay fetches that connection
 * through Qt's X11 native interface. It returns null when there is no application or the platform
 * is not X11, and each function then returns its failure value. The owner hint and the background
 * are flushed, so they reach the server at once. X11WindowShownAt syncs instead, so the attributes
 * it reads include every earlier request.
 */
#include "X11Window.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdint>

namespace gb {

namespace {

Display* QtDisplay() {
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->display() : nullptr;
}

} // namespace

bool X11SetOwnerHint(unsigned long window, unsigned long owner) {
    Display* display = QtDisplay();
    if (!display || !window) return false;
    if (owner) XSetTransientForHint(display, Window(window), Window(owner));
    else XDeleteProperty(display, Window(window), XInternAtom(display, "WM_TRANSIENT_FOR", False));
    XFlush(display);
    return true;
}

int X11WindowShownAt(unsigned long window, int width, int height) {
    Display* display = QtDisplay();
    if (!display || !window) return -1;
    XSync(display, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, Window(window), &attributes)) return -1;
    return attributes.map_state == IsViewable && attributes.width == width && attributes.height == height ? 1 : 0;
}

bool X11SetWindowBackground(unsigned long window, unsigned rgb) {
    Display* display = QtDisplay();
    if (!display || !window) return false;
    XColor colour{};
    // Multiplying by 257 spreads each 8-bit channel over 16 bits: 0xFF becomes 0xFFFF and 0x80
    // becomes 0x8080.
    colour.red = uint16_t(((rgb >> 16) & 0xFF) * 257);
    colour.green = uint16_t(((rgb >> 8) & 0xFF) * 257);
    colour.blue = uint16_t((rgb & 0xFF) * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, Window(window), &attributes)) return false;
    // If the window's colormap cannot provide the colour, nothing is changed and the result is
    // false.
    if (!XAllocColor(display, attributes.colormap, &colour)) return false;
    XSetWindowBackground(display, Window(window), colour.pixel);
    XFlush(display);
    return true;
}

} // namespace gb
