#include "ScreenPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace gb {
namespace {

// The desktop's decoration before the window is on the screen and can be measured.
constexpr int kTitleHeight = 32;
constexpr int kBorder = 6;

constexpr const char* kKeptClear = "gbKeptClear";

int Overlap(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : both.width() * both.height();
}

} // namespace

QRect PlaceOnScreen(QRect frame, const std::vector<QRect>& workAreas, const std::vector<QRect>& onTop,
                    int titleHeight) {
    if (workAreas.empty()) return frame;
    const QRect* area = &workAreas.front();
    int best = 0;
    for (const QRect& a : workAreas) {
        if (Overlap(frame, a) > best) {
            best = Overlap(frame, a);
            area = &a;
        }
    }
    frame.setWidth(std::min(frame.width(), area->width()));
    frame.setHeight(std::min(frame.height(), area->height()));
    frame.moveLeft(std::clamp(frame.left(), area->left(), area->right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), area->top(), area->bottom() - frame.height() + 1));
    for (const QRect& top : onTop) {
        const QRect title(frame.left(), frame.top(), frame.width(), titleHeight);
        if (!top.intersects(title)) continue;
        const int below = top.bottom() + 1;
        if (below + frame.height() - 1 <= area->bottom()) frame.moveTop(below);
    }
    return frame;
}

// The window's decoration: measured once it is on the screen, else the usual one.
QMargins DecorationOf(const QWidget* window) {
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
    if (!window->isVisible()) return {kBorder, kTitleHeight - kBorder, kBorder, kBorder};
    const QRect client = window->geometry(), frame = window->frameGeometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

std::vector<QRect> WorkAreas() {
    std::vector<QRect> areas;
    for (QScreen* screen : QGuiApplication::screens()) areas.push_back(screen->availableGeometry());
    return areas;
}

void SetKeptClear(QWidget* window, bool on) {
    if (window) window->setProperty(kKeptClear, on);
}

void RestoreWindowPlace(QWidget* window, QPoint frameCorner, QSize clientSize) {
    if (!window || !window->isWindow()) return;
    const std::vector<QRect> areas = WorkAreas();
    std::vector<QRect> onTop;
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() &&
            (other->windowFlags().testFlag(Qt::WindowStaysOnTopHint) || other->property(kKeptClear).toBool()))
            onTop.push_back(other->frameGeometry());
    const bool framed = !window->windowFlags().testFlag(Qt::FramelessWindowHint);
    const QMargins decoration = DecorationOf(window);
    const QSize client = clientSize.expandedTo(window->minimumSize());
    const QRect placed = PlaceOnScreen(QRect(frameCorner, client.grownBy(decoration)), areas, onTop,
                                       framed ? kTitleHeight : 0);
    window->move(placed.topLeft()); // the frame's corner
    window->resize(placed.size().shrunkBy(decoration).expandedTo(window->minimumSize()));
}

void ResizeOnScreen(QWidget* window, QSize clientSize) {
    if (!window || !window->isWindow()) return;
    const QMargins decoration = DecorationOf(window);
    const QRect frame(window->frameGeometry().topLeft(), clientSize.grownBy(decoration));
    // A window never grows beyond the work area of its screen: what lay beyond it could
    // not be seen, and its pixels (the window's image, the desktop's copy of it) would
    // cost memory and time for nothing.
    const QRect placed = PlaceOnScreen(frame, WorkAreas(), {}, 0);
    if (placed.topLeft() != frame.topLeft()) window->move(placed.topLeft());
    window->resize(placed.size().shrunkBy(decoration).expandedTo(window->minimumSize()));
}

QSize LargestClientSize(const QWidget* window) {
    if (!window) return {};
    const std::vector<QRect> areas = WorkAreas();
    if (areas.empty()) return {};
    const QRect frame = window->frameGeometry();
    const QRect* area = &areas.front();
    int best = 0;
    for (const QRect& a : areas)
        if (Overlap(frame, a) > best) best = Overlap(frame, a), area = &a;
    // A framed window the desktop has not framed yet (just shown) gets the usual frame:
    // its picture must leave room for it.
    QMargins decoration = DecorationOf(window);
    if (decoration.isNull() && !window->windowFlags().testFlag(Qt::FramelessWindowHint))
        decoration = {kBorder, kTitleHeight - kBorder, kBorder, kBorder};
    return area->size().shrunkBy(decoration).expandedTo(QSize(1, 1));
}

} // namespace gb
