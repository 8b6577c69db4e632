// A picture plug-in for PNG files, over libpng. Pictures with transparency are shown on
// white, as a photo album shows them.
//
// Colours are given as the screen shows them (sRGB): samples are corrected by the file's
// gamma (gAMA) when it has one and no sRGB or colour profile chunk; a file with an
// embedded colour profile (iCCP) is converted from it to sRGB (lcms2); a file with none of
// these is taken as sRGB already. 16-bit samples are scaled to 8 bits after that, never
// treated as linear light. Interlaced files are read in all their passes.
#include "plugins/sdk/ColourProfile.h"
#include "plugins/sdk/PluginSupport.h"

#include <png.h>

#include <csetjmp>

namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Pictures larger than this are refused rather than allocated.
const uint64_t kMaxPixels = 100'000'000;
const png_uint_32 kMaxSide = 0x7FFF;

// The bytes of the file as libpng reads them.
struct Source {
    const std::vector<unsigned char>* bytes;
    size_t at;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->bytes->size() - source->at) png_error(png, "the file ends early");
    std::memcpy(out, source->bytes->data() + source->at, count);
    source->at += count;
}

void Quiet(png_structp, png_const_charp) {}
void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// One reading of a file: libpng's structures, released whatever happens.
struct Reading {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Source source{nullptr, 0};
    ~Reading() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    bool Start(const std::vector<unsigned char>& bytes) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
        if (!png) return false;
        info = png_create_info_struct(png);
        if (!info) return false;
        source = {&bytes, 0};
        png_set_read_fn(png, &source, ReadBytes);
        png_set_user_limits(png, kMaxSide, kMaxSide);
        return true;
    }
};

// Reads the header; false when the file is no PNG or too large. (Called inside setjmp.)
bool Header(Reading& r, png_uint_32& width, png_uint_32& height) {
    png_read_info(r.png, r.info);
    width = png_get_image_width(r.png, r.info);
    height = png_get_image_height(r.png, r.info);
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && uint64_t(width) * height <= kMaxPixels;
}

// Decodes the whole picture into 8-bit RGBA rows, top row first. (Called inside setjmp:
// only plain data here.)
bool DecodeRows(Reading& r, png_uint_32 width, png_uint_32 height, unsigned char* rgba, png_bytep* rows) {
    png_structp png = r.png;
    png_infop info = r.info;
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // The file's gamma, when it states one and neither sRGB nor a profile: samples are
    // brought to the screen's (sRGB) gamma. Without a statement the file is sRGB.
    double gamma = 0;
    if (!png_get_valid(png, info, PNG_INFO_sRGB) && !png_get_valid(png, info, PNG_INFO_iCCP) &&
        png_get_gAMA(png, info, &gamma) && gamma > 0)
        png_set_gamma(png, PNG_DEFAULT_sRGB, gamma);
    if (depth == 16) png_set_scale_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) return false;
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgba + size_t(y) * width * 4;
    png_read_image(png, rows);
    return true;
}

int32_t Decode(const std::vector<unsigned char>& bytes, void** bitmapInfo, void** pixels) {
    Reading r;
    if (!r.Start(bytes)) return SPI_NO_MEMORY;
    png_uint_32 width = 0, height = 0;
    if (setjmp(png_jmpbuf(r.png))) return SPI_UNKNOWN_FORMAT;
    if (!Header(r, width, height)) return SPI_UNKNOWN_FORMAT;
    std::vector<unsigned char> rgba(size_t(width) * height * 4);
    std::vector<png_bytep> rows(height);
    if (setjmp(png_jmpbuf(r.png))) return SPI_BROKEN_DATA;
    if (!DecodeRows(r, width, height, rgba.data(), rows.data())) return SPI_BROKEN_DATA;

    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileLength = 0;
    if (png_get_iCCP(r.png, r.info, &name, &compression, &profile, &profileLength) && profile && profileLength > 0)
        spi::ConvertToSrgb(profile, profileLength, rgba.data(), int(width), int(height), ptrdiff_t(width) * 4,
                           spi::Layout::Rgba);

    unsigned char* bits = nullptr;
    if (!spi::MakeBitmap24(int32_t(width), int32_t(height), bitmapInfo, pixels, &bits)) return SPI_NO_MEMORY;
    // Bottom row first, each pixel over white.
    const size_t stride = spi::RowBytes(int32_t(width), 24);
    for (png_uint_32 y = 0; y < height; ++y) {
        const unsigned char* in = rgba.data() + size_t(y) * width * 4;
        unsigned char* out = bits + size_t(height - 1 - y) * stride;
        for (png_uint_32 x = 0; x < width; ++x, in += 4, out += 3) {
            const unsigned a = in[3];
            for (int c = 0; c < 3; ++c) out[2 - c] = (unsigned char)((in[c] * a + 255 * (255 - a) + 127) / 255);
        }
    }
    return SPI_SUCCESS;
}

} // namespace

extern "C" {

SPI_EXPORT int32_t GetPluginInfo(int32_t infoNumber, char* buffer, int32_t length) {
    switch (infoNumber) {
    case 0: return spi::Answer("00IN", buffer, length);
    case 1: return spi::Answer("PNG plug-in for Glimmerbox 1.0", buffer, length);
    case 2: return spi::Answer("*.png", buffer, length);
    case 3: return spi::Answer("PNG picture", buffer, length);
    default: return 0;
    }
}

SPI_EXPORT int32_t IsSupported(const char*, intptr_t head) {
    std::vector<unsigned char> bytes = spi::HeadOf(head, 8);
    return bytes.size() == 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

SPI_EXPORT int32_t GetPictureInfo(const char* source, intptr_t length, uint32_t flag, SpiPictureInfo* info) {
    std::vector<unsigned char> bytes;
    if (!info) return SPI_INTERNAL_ERROR;
    if (!spi::ReadSource(source, length, flag, bytes)) return SPI_FILE_READ_ERROR;
    Reading r;
    if (!r.Start(bytes)) return SPI_NO_MEMORY;
    png_uint_32 width = 0, height = 0;
    if (setjmp(png_jmpbuf(r.png))) return SPI_UNKNOWN_FORMAT;
    if (!Header(r, width, height)) return SPI_UNKNOWN_FORMAT;
    std::memset(info, 0, sizeof *info);
    info->width = int32_t(width);
    info->height = int32_t(height);
    const int type = png_get_color_type(r.png, r.info);
    info->colorDepth = int16_t((type & PNG_COLOR_MASK_ALPHA) || png_get_valid(r.png, r.info, PNG_INFO_tRNS) ? 32 : 24);
    return SPI_SUCCESS;
}

SPI_EXPORT int32_t GetPicture(const char* source, intptr_t length, uint32_t flag, void** bitmapInfo, void** pixels,
                              SpiProgress progress, intptr_t data) {
    std::vector<unsigned char> bytes;
    if (!bitmapInfo || !pixels) return SPI_INTERNAL_ERROR;
    if (!spi::ReadSource(source, length, flag, bytes)) return SPI_FILE_READ_ERROR;
    if (progress && progress(0, 1, data)) return SPI_ABORTED;
    const int32_t result = Decode(bytes, bitmapInfo, pixels);
    if (result == SPI_SUCCESS && progress) progress(1, 1, data);
    return result;
}

} // extern "C"
