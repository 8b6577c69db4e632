#pragma once
// Writing rows of 32-bit pixels that are not read back soon (a frame of a large screen,
// a window's backing store): stored past the cache, the old pixels are not read first,
// which halves the memory traffic of a whole frame. Small writes go through the cache.
#include <QtGlobal>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gb {

// Writing this many pixels or more at once is worth storing past the cache.
constexpr int64_t kStreamingPixels = int64_t(1) << 20;

// Copies `count` pixels; `streaming` stores them past the cache (then StreamingDone).
inline void CopyPixelRow(QRgb* to, const QRgb* from, int count, bool streaming) {
    int x = 0;
#if defined(__SSE2__)
    if (streaming) {
        for (; x < count && (reinterpret_cast<uintptr_t>(to + x) & 15) != 0; ++x) to[x] = from[x];
        for (; x + 4 <= count; x += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + x),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)));
    }
#endif
    if (x < count) std::memcpy(to + x, from + x, size_t(count - x) * sizeof(QRgb));
}

// Writes `count` pixels, `pixel(x)` for x = 0 .. count - 1; `streaming` stores them past
// the cache (then StreamingDone).
template <typename PixelAt>
inline void WritePixelRow(QRgb* to, int count, bool streaming, PixelAt pixel) {
    int x = 0;
#if defined(__SSE2__)
    if (streaming) {
        for (; x < count && (reinterpret_cast<uintptr_t>(to + x) & 15) != 0; ++x) to[x] = pixel(x);
        for (; x + 4 <= count; x += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + x),
                             _mm_setr_epi32(int(pixel(x)), int(pixel(x + 1)), int(pixel(x + 2)), int(pixel(x + 3))));
    }
#endif
    for (; x < count; ++x) to[x] = pixel(x);
}

// Makes the stores past the cache visible to other threads (call before the work is
// handed on).
inline void StreamingDone(bool streaming) {
#if defined(__SSE2__)
    if (streaming) _mm_sfence();
#else
    (void)streaming;
#endif
}

} // namespace gb
