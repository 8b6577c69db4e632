// Times what a person sees: takes a patch of the X screen, runs a command that presses a
// key or clicks (xdotool), then reads the patch again every half millisecond until it
// changes, and prints the milliseconds from the command's start to the change (or -1
// after the time-out). With SETTLE_MS set in the environment it goes on reading until
// the patch has not changed for that long, and prints the time of the last change: when
// a window has finished filling.
//   screen_change_time X Y WIDTH HEIGHT TIMEOUT_MS COMMAND [ARG ...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::vector<unsigned long> Patch(Display* display, int x, int y, int width, int height) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, unsigned(width), unsigned(height), AllPlanes,
                              ZPixmap);
    std::vector<unsigned long> pixels;
    if (!image) return pixels;
    pixels.reserve(size_t(width) * height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) pixels.push_back(XGetPixel(image, column, row));
    XDestroyImage(image);
    return pixels;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT TIMEOUT_MS COMMAND [ARG ...]\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]), width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    const int timeout = std::atoi(argv[5]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const std::vector<unsigned long> before = Patch(display, x, y, width, height);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[6], nullptr, nullptr, argv + 6, environ) != 0) return 1;
    const char* settleText = std::getenv("SETTLE_MS");
    const double settle = settleText ? std::atof(settleText) : 0;
    double elapsed = -1;
    std::vector<unsigned long> last = before;
    while (true) {
        const double now = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (now > timeout) break;
        if (elapsed >= 0 && now - elapsed > settle) break;
        std::vector<unsigned long> patch = Patch(display, x, y, width, height);
        if (patch != last) {
            elapsed = now;
            last = std::move(patch);
            if (settle <= 0) break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    waitpid(child, nullptr, 0);
    std::printf("%.1f\n", elapsed);
    XCloseDisplay(display);
    return elapsed < 0 ? 3 : 0;
}
