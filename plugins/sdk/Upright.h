// Helpers for plug-ins that decode into a buffer of their own: reading the orientation a
// camera stored in an Exif block, and handing the program the picture upright as a
// 24-bit bottom-up bitmap.
#pragma once

#include "PluginSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <strings.h>

namespace spi {

// How the decoded pixels lie in memory.
enum class Layout {
    Rgb,        // 3 bytes: red, green, blue
    Bgr,        // 3 bytes: blue, green, red
    Rgba,       // 4 bytes: red, green, blue, alpha (not premultiplied)
    RgbaPremul  // 4 bytes: red, green, blue, alpha (colours already multiplied by alpha)
};

// The orientation (1 to 8, as the Exif and TIFF tag count it) in an Exif block: the TIFF
// structure, with or without the "Exif\0\0" that precedes it in JPEG and WebP files.
// 1 (as stored) when the block has none or cannot be read.
inline int ExifOrientation(const unsigned char* exif, size_t size) {
    if (!exif) return 1;
    if (size >= 6 && std::memcmp(exif, "Exif\0\0", 6) == 0) exif += 6, size -= 6;
    if (size < 8) return 1;
    const bool little = exif[0] == 'I' && exif[1] == 'I';
    if (!little && !(exif[0] == 'M' && exif[1] == 'M')) return 1;
    auto u16 = [&](size_t at) -> uint32_t {
        return little ? uint32_t(exif[at]) | uint32_t(exif[at + 1]) << 8 : uint32_t(exif[at]) << 8 | exif[at + 1];
    };
    auto u32 = [&](size_t at) -> uint32_t { return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2); };
    if (u16(2) != 42) return 1;
    const size_t ifd = u32(4);
    if (ifd > size - 2) return 1;
    const uint32_t count = u16(ifd);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = ifd + 2 + size_t(i) * 12;
        if (entry + 12 > size) return 1;
        if (u16(entry) != 0x0112) continue;
        const uint32_t value = u16(entry + 8); // a SHORT sits at the start of the value field
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

// The upright size of a picture stored as width x height with `orientation`.
inline bool Turned(int orientation) { return orientation >= 5 && orientation <= 8; }

// Makes the program's 24-bit bottom-up bitmap of a top-down picture `width` x `height`
// (rows `stride` bytes apart), turned upright as `orientation` says; transparent pixels
// are shown on white. False (and nothing allocated) when memory runs out.
inline bool DeliverUpright(const unsigned char* source, int32_t width, int32_t height, ptrdiff_t stride, Layout layout,
                           int orientation, void** bitmapInfo, void** pixels) {
    if (orientation < 1 || orientation > 8) orientation = 1;
    const int32_t outWidth = Turned(orientation) ? height : width;
    const int32_t outHeight = Turned(orientation) ? width : height;
    unsigned char* bits = nullptr;
    if (!MakeBitmap24(outWidth, outHeight, bitmapInfo, pixels, &bits)) return false;
    const ptrdiff_t pixel = layout == Layout::Rgb || layout == Layout::Bgr ? 3 : 4;
    // The stored pixel under the upright pixel (x, y) is origin + x * alongRow + y * alongColumn.
    const ptrdiff_t right = ptrdiff_t(width - 1) * pixel, bottom = ptrdiff_t(height - 1) * stride;
    struct Walk {
        ptrdiff_t origin, alongRow, alongColumn;
    };
    const Walk walks[9] = {{0, pixel, stride},          {0, pixel, stride},           {right, -pixel, stride},
                           {right + bottom, -pixel, -stride}, {bottom, pixel, -stride}, {0, stride, pixel},
                           {bottom, -stride, pixel},    {right + bottom, -stride, -pixel}, {right, stride, -pixel}};
    const Walk walk = walks[orientation];
    const size_t rowBytes = RowBytes(outWidth, 24);
    auto convert = [&](auto put) {
        for (int32_t y = 0; y < outHeight; ++y) {
            // The bitmap's first row is the picture's bottom row.
            unsigned char* out = bits + size_t(outHeight - 1 - y) * rowBytes;
            const unsigned char* p = source + walk.origin + ptrdiff_t(y) * walk.alongColumn;
            for (int32_t x = 0; x < outWidth; ++x, out += 3, p += walk.alongRow) put(out, p);
        }
    };
    switch (layout) {
    case Layout::Rgb: convert([](unsigned char* o, const unsigned char* p) { o[0] = p[2], o[1] = p[1], o[2] = p[0]; }); break;
    case Layout::Bgr: convert([](unsigned char* o, const unsigned char* p) { o[0] = p[0], o[1] = p[1], o[2] = p[2]; }); break;
    case Layout::Rgba:
        convert([](unsigned char* o, const unsigned char* p) {
            for (int c = 0; c < 3; ++c) o[c] = uint8_t((p[2 - c] * p[3] + 255 * (255 - p[3]) + 127) / 255);
        });
        break;
    case Layout::RgbaPremul:
        convert([](unsigned char* o, const unsigned char* p) {
            for (int c = 0; c < 3; ++c) o[c] = uint8_t(std::min(255, p[2 - c] + (255 - p[3])));
        });
        break;
    }
    return true;
}

// Releases what DeliverUpright or MakeBitmap24 allocated, for a plug-in that fails later.
inline void DropBitmap(void** bitmapInfo, void** pixels) {
    std::free(*bitmapInfo);
    std::free(*pixels);
    *bitmapInfo = *pixels = nullptr;
}

// True when `fileName` (code page 932 or UTF-8: only ASCII letters are compared) ends in
// one of the extensions of `list` ("tif;tiff"), without regard to letter case.
inline bool HasExtension(const char* fileName, const char* list) {
    if (!fileName) return false;
    const char* dot = std::strrchr(fileName, '.');
    if (!dot || std::strchr(dot, '/')) return false;
    const std::string extension = dot + 1;
    for (const char* start = list; *start;) {
        const char* end = std::strchr(start, ';');
        const size_t length = end ? size_t(end - start) : std::strlen(start);
        if (length == extension.size() && strncasecmp(start, extension.c_str(), length) == 0) return true;
        if (!end) break;
        start = end + 1;
    }
    return false;
}

} // namespace spi
