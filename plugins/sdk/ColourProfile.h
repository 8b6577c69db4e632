// Colours as the screen shows them: pixels decoded from a file with an embedded colour
// profile (Adobe RGB, ProPhoto, a phone's Display P3) converted from it to sRGB, over
// lcms2. A plug-in that uses it links lcms2.
#pragma once

#include "Upright.h"

#include <lcms2.h>

#include <cstddef>

namespace spi {

// Converts `height` rows of `width` pixels in place. Only RGB profiles apply; anything
// else (a grey or CMYK profile, a damaged one) leaves the pixels as they are. The
// fourth byte of a four-byte layout is carried over untouched.
inline void ConvertToSrgb(const void* profile, size_t length, unsigned char* pixels, int width, int height,
                          ptrdiff_t stride, Layout layout) {
    if (!profile || length == 0 || !pixels || width <= 0 || height <= 0) return;
    cmsHPROFILE from = cmsOpenProfileFromMem(profile, cmsUInt32Number(length));
    if (!from) return;
    cmsHPROFILE to = cmsCreate_sRGBProfile();
    const cmsUInt32Number format = layout == Layout::Rgb ? TYPE_RGB_8 : layout == Layout::Bgr ? TYPE_BGR_8 : TYPE_RGBA_8;
    cmsHTRANSFORM transform = cmsGetColorSpace(from) == cmsSigRgbData && to
                                  ? cmsCreateTransform(from, format, to, format, INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA)
                                  : nullptr;
    if (transform) {
        for (int y = 0; y < height; ++y) {
            unsigned char* row = pixels + ptrdiff_t(y) * stride;
            cmsDoTransform(transform, row, row, cmsUInt32Number(width));
        }
        cmsDeleteTransform(transform);
    }
    if (to) cmsCloseProfile(to);
    cmsCloseProfile(from);
}

} // namespace spi
