#pragma once
// A stretch that takes, for every pixel it draws, the source pixel under that pixel's
// centre. Each pixel is computed on its own, so a picture drawn in pieces (row bands on
// two cores, a window's part at a time) is the same as drawn whole.
#include <QImage>
#include <QRect>

namespace gb {

// True when StretchNearest draws from a `source` into a `target` of these formats:
// 32-bit pixels on both sides, without a colour table or alpha to convert.
bool CanStretchNearest(QImage::Format source, QImage::Format target);

// Draws `area` of `source` stretched into `placed` (target coordinates, which may reach
// outside the target), only inside `clip`; large clips are drawn on two cores.
void StretchNearest(const QImage& source, const QRect& area, const QRect& placed, QImage& target, QRect clip);

} // namespace gb
