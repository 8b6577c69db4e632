#include "NearestStretch.h"

#include "PixelRows.h"
#include "RowBands.h"

#include <algorithm>
#include <vector>

namespace gb {
namespace {

// The source column (row) under the centre of target column (row) `at` of `placed`.
int SourceAt(int at, int placedStart, int placedLength, int areaStart, int areaLength) {
    const int64_t offset = int64_t(at - placedStart) * 2 + 1;
    return areaStart + int(offset * areaLength / (int64_t(placedLength) * 2));
}

} // namespace

bool CanStretchNearest(QImage::Format source, QImage::Format target) {
    return source == QImage::Format_RGB32 &&
           (target == QImage::Format_RGB32 || target == QImage::Format_ARGB32_Premultiplied);
}

void StretchNearest(const QImage& source, const QRect& area, const QRect& placed, QImage& target, QRect clip) {
    clip &= placed & target.rect();
    if (clip.isEmpty() || area.isEmpty() || placed.isEmpty()) return;
    if (!area.intersects(source.rect())) {
        // Nothing of the source to take: the place is black, as from an empty bitmap.
        for (int y = clip.top(); y <= clip.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(target.scanLine(y)) + clip.left(), clip.width(), 0xFF000000u);
        return;
    }
    const QRect from = area & source.rect();
    std::vector<int> columns(size_t(clip.width()));
    for (int x = 0; x < clip.width(); ++x)
        columns[size_t(x)] = std::clamp(SourceAt(clip.left() + x, placed.left(), placed.width(), area.left(), area.width()),
                                        from.left(), from.right());
    const uchar* sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    uchar* targetBits = target.bits(); // detached here, once, not in each band
    const qsizetype targetStride = target.bytesPerLine();
    const int w = clip.width();
    const bool streaming = int64_t(w) * clip.height() >= kStreamingPixels;
    ForRowBands(clip.height(), int64_t(w) * clip.height(), true, [&](int first, int last) {
        int lastRow = -1;
        const QRgb* previous = nullptr;
        for (int y = first; y < last; ++y) {
            const int ty = clip.top() + y;
            const int sy = std::clamp(SourceAt(ty, placed.top(), placed.height(), area.top(), area.height()),
                                      from.top(), from.bottom());
            QRgb* to = reinterpret_cast<QRgb*>(targetBits + ty * targetStride) + clip.left();
            // A row taken from the same source row as the one above is the same row
            // (copied while it is in the cache; a row stored past it is made again).
            if (sy == lastRow && previous && !streaming) {
                CopyPixelRow(to, previous, w, false);
                continue;
            }
            const QRgb* row = reinterpret_cast<const QRgb*>(sourceBits + sy * sourceStride);
            const int* column = columns.data();
            WritePixelRow(to, w, streaming, [&](int x) { return row[column[x]] | 0xFF000000u; });
            lastRow = sy;
            previous = to;
        }
        StreamingDone(streaming);
    });
}

} // namespace gb
