/*
 * Converts pixels between device-independent bitmap memory and Qt RGB32 images. DescribeDib checks
 * a BitmapInfo header and fills a DibLayout. The layout's RowOffset maps top-down row numbers to
 * byte offsets, so the copy loops never handle bottom-up order themselves. DibIntoImage and
 * ImageToDib split the rows into bands with ForRowBands and convert each row according to the bit
 * count. DibToImage only allocates the target and calls DibIntoImage.
 */
#include "DibPixels.h"
#include "PixelRows.h"
#include "RowBands.h"

#include "PaletteMatcher.h"

#include <algorithm>
#include <functional>

namespace gb {
bool DescribeDib(const BitmapInfo* info, DibLayout& layout) {
    if (!info) return false;
    const BitmapInfoHeader& h = info->bmiHeader;
    // A header shorter than 40 bytes, any compression, a non-positive width or a zero height is
    // refused; a negative height is kept and means top-down rows.
    if (h.biSize < 40 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0) return false;
    if (h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 32) return false;
    // The absolute value is taken in 64 bits, so negating the most negative 32-bit height cannot
    // overflow; a biHeight of -600 gives 600 top-down rows.
    const int64_t rows = h.biHeight < 0 ? -int64_t(h.biHeight) : int64_t(h.biHeight);
    if (h.biWidth > kMaxDibSide || rows > kMaxDibSide) return false;
    layout.width = h.biWidth;
    layout.height = int(rows);
    layout.bottomUp = h.biHeight > 0;
    layout.bitCount = h.biBitCount;
    layout.stride = DibStride(h.biWidth, h.biBitCount);
    // Both sides can pass their limit while the total does not: 32767 pixels wide at 32 bits gives
    // a stride of 131068, times 32767 rows is about 4.29e9 bytes, far above 512 MB.
    if (layout.ImageBytes() > kMaxDibBytes) return false;
    layout.colours = h.biBitCount == 8 ? info->bmiColors : nullptr;
    // A biClrUsed of 0, or one above 256, means 256 entries, so the count never exceeds the
    // 256-entry table.
    layout.colourCount = h.biBitCount == 8 ? int(h.biClrUsed == 0 || h.biClrUsed > 256 ? 256 : h.biClrUsed) : 0;
    return true;
}

QImage DibToImage(const uint8_t* bits, const DibLayout& layout, const QRect& area) {
    QImage image(area.size(), QImage::Format_RGB32);
    if (image.isNull()) return image;
    DibIntoImage(bits, layout, area, image, QPoint(0, 0));
    return image;
}

void DibIntoImage(const uint8_t* bits, const DibLayout& layout, const QRect& area, QImage& target, QPoint at) {
    QRgb palette[256];
    // Entries past colourCount read as black, so any byte value 0 to 255 indexes a defined colour.
    if (layout.bitCount == 8) {
        for (int i = 0; i < 256; ++i) {
            const RgbQuad c = i < layout.colourCount ? layout.colours[i] : RgbQuad{};
            palette[i] = qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
        }
    }
    const int bytesPerPixel = layout.bitCount / 8;
    // Detached here, once: the bands must not each detach the shared image.
    uchar* const targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();
    // A whole frame of a large screen (a fade converts one per step).
    const bool streaming = int64_t(area.width()) * area.height() >= kStreamingPixels;
    ForRowBands(area.height(), int64_t(area.width()) * area.height(), true, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            // The top-down row area.y()+y goes through RowOffset, which flips it for bottom-up
            // bitmaps; the column offset then skips area.x() pixels.
            const uint8_t* from = bits + layout.RowOffset(area.y() + y) + size_t(area.x()) * bytesPerPixel;
            QRgb* to = reinterpret_cast<QRgb*>(targetBits + (at.y() + y) * targetStride) + at.x();
            const int w = area.width();
            switch (layout.bitCount) {
            case 8:
                WritePixelRow(to, w, streaming, [&](int x) { return palette[from[x]]; });
                break;
            case 24:
                // The stored byte order is blue, green, red, so from[2] is red; in the 32-bit case
                // the fourth byte is skipped.
                for (int x = 0; x < w; ++x, from += 3) to[x] = qRgb(from[2], from[1], from[0]);
                break;
            default:
                for (int x = 0; x < w; ++x, from += 4) to[x] = qRgb(from[2], from[1], from[0]);
                break;
            }
        }
        StreamingDone(streaming);
    });
}

void ImageToDib(uint8_t* bits, const DibLayout& layout, QPoint at, const QImage& source, const QRect& area,
                PaletteMatcher* matcher) {
    if (area.isEmpty()) return;
    QImage converted;
    const QImage* from = &source;
    QRect part = area;
    // Other formats are converted for the area alone, so the copy starts at the origin: area
    // (10,20,5,5) becomes part (0,0,5,5).
    if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32) {
        converted = source.copy(area).convertToFormat(QImage::Format_RGB32);
        from = &converted;
        part = QRect(QPoint(0, 0), area.size());
    }
    const int bytesPerPixel = layout.bitCount / 8;
    // Rows run in parallel unless 8-bit rows go through a matcher that is not ThreadSafe.
    const bool parallel = layout.bitCount != 8 || !matcher || matcher->ThreadSafe();
    ForRowBands(part.height(), int64_t(part.width()) * part.height(), parallel, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(from->constScanLine(part.y() + y)) + part.x();
            uint8_t* out = bits + layout.RowOffset(at.y() + y) + size_t(at.x()) * bytesPerPixel;
            const int w = part.width();
            switch (layout.bitCount) {
            case 8:
                if (matcher)
                    matcher->NearestRow(in, out, w);
                else
                    std::fill(out, out + w, uint8_t(0));
                break;
            case 24:
                for (int x = 0; x < w; ++x, out += 3) {
                    out[0] = uint8_t(qBlue(in[x]));
                    out[1] = uint8_t(qGreen(in[x]));
                    out[2] = uint8_t(qRed(in[x]));
                }
                break;
            default:
                for (int x = 0; x < w; ++x, out += 4) {
                    out[0] = uint8_t(qBlue(in[x]));
                    out[1] = uint8_t(qGreen(in[x]));
                    out[2] = uint8_t(qRed(in[x]));
                    out[3] = 0;
                }
                break;
            }
        }
    });
}

} // namespace gb
