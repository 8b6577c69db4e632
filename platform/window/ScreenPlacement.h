#pragma once
// Where a window goes that is restored from stored coordinates: the screens may have
// changed since (another monitor, another resolution), so it is put back fully on a
// screen, with its title bar clear of the program's always-on-top windows.
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace gb {

// The frame (title bar and borders included) moved, and made smaller where it does not
// fit, onto the work area that holds most of it (the first one when none does); then
// moved down below any `onTop` rectangle that covers its title bar, while it still fits.
QRect PlaceOnScreen(QRect frame, const std::vector<QRect>& workAreas, const std::vector<QRect>& onTop,
                    int titleHeight);

// Marks a top-level window that stays above the others (also while it is briefly
// not, during a dialog): restored windows keep their title bars clear of it.
void SetKeptClear(QWidget* window, bool on);

// Moves the top-level `window` to its stored place (the corner of its frame) and gives
// it its stored client size, as PlaceOnScreen decides with the desktop's screens and
// the program's other visible always-on-top or kept-clear windows. Sizes are in pixels.
void RestoreWindowPlace(QWidget* window, QPoint frameCorner, QSize clientSize);

// Gives the shown top-level `window` a new client size and, where its frame would then
// reach beyond the edge of its screen, moves it back onto the screen; a frame larger
// than the screen's work area is made as large as the work area.
void ResizeOnScreen(QWidget* window, QSize clientSize);

// The largest client size the top-level `window` can have with its whole frame inside
// the work area of its screen (the one that holds most of it).
QSize LargestClientSize(const QWidget* window);

} // namespace gb
