// A picture plug-in for camera RAW files, over libraw. The preview is the picture the
// camera embedded in the file (decoded in milliseconds); the full picture is the RAW
// data developed with the camera's white balance, which takes a second or more, so the
// program asks for it only when it shows the picture larger than the preview. Both are
// turned upright as the camera recorded.
#include "plugins/sdk/Upright.h"

#include <libraw/libraw.h>
#include <turbojpeg.h>

#include <memory>

namespace {

const uint64_t kMaxPixels = 100'000'000;
const int kMaxSide = 0x7FFF;

// The extensions of the RAW formats of camera makers that libraw reads.
const char kExtensions[] = "dng;cr2;cr3;crw;nef;nrw;arw;srf;sr2;orf;rw2;raf;pef;srw;x3f;3fr;fff;iiq;mrw;mos;erf;"
                           "kdc;dcr;rwl;mef;raw";

struct RawFree {
    void operator()(libraw_data_t* r) const { libraw_close(r); }
};
using Raw = std::unique_ptr<libraw_data_t, RawFree>;

// An opened RAW file; libraw reads from `bytes`, which must live as long as it.
struct RawFile {
    std::vector<unsigned char> bytes;
    Raw raw;
};

int32_t Open(const char* source, intptr_t length, uint32_t flag, RawFile& file) {
    if (!spi::ReadSource(source, length, flag, file.bytes)) return SPI_FILE_READ_ERROR;
    file.raw.reset(libraw_init(LIBRAW_OPIONS_NO_DATAERR_CALLBACK));
    if (!file.raw) return SPI_NO_MEMORY;
    file.raw->params.max_raw_memory_mb = 1024;
    if (libraw_open_buffer(file.raw.get(), file.bytes.data(), file.bytes.size()) != LIBRAW_SUCCESS)
        return SPI_UNKNOWN_FORMAT;
    return SPI_SUCCESS;
}

// libraw's flip code as the orientation tag counts it (1 to 8).
int OrientationOf(int flip) {
    switch (flip) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 3;
    case 4: return 5;
    case 5: return 8;
    case 6: return 6;
    case 7: return 7;
    default: return 1;
    }
}

bool SizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           uint64_t(width) * uint64_t(height) <= kMaxPixels;
}

// The embedded preview: a JPEG picture or a plain RGB bitmap.
int32_t DeliverPreview(RawFile& file, void** bitmapInfo, void** pixels) {
    libraw_data_t* raw = file.raw.get();
    if (libraw_unpack_thumb(raw) != LIBRAW_SUCCESS) return SPI_NOT_IMPLEMENTED;
    const libraw_thumbnail_t& thumb = raw->thumbnail;
    const int orientation = OrientationOf(raw->sizes.flip);
    if (!thumb.thumb || thumb.tlength == 0) return SPI_NOT_IMPLEMENTED;
    if (thumb.tformat == LIBRAW_THUMBNAIL_BITMAP) {
        if (thumb.tcolors != 3 || !SizeAllowed(thumb.twidth, thumb.theight) ||
            uint64_t(thumb.twidth) * thumb.theight * 3 > thumb.tlength)
            return SPI_BROKEN_DATA;
        return spi::DeliverUpright(reinterpret_cast<const unsigned char*>(thumb.thumb), thumb.twidth, thumb.theight,
                                   ptrdiff_t(thumb.twidth) * 3, spi::Layout::Rgb, orientation, bitmapInfo, pixels)
                   ? SPI_SUCCESS
                   : SPI_NO_MEMORY;
    }
    if (thumb.tformat != LIBRAW_THUMBNAIL_JPEG) return SPI_NOT_IMPLEMENTED;
    tjhandle jpeg = tjInitDecompress();
    if (!jpeg) return SPI_NO_MEMORY;
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    auto* data = reinterpret_cast<unsigned char*>(thumb.thumb);
    int32_t result = SPI_BROKEN_DATA;
    if (tjDecompressHeader3(jpeg, data, thumb.tlength, &width, &height, &subsampling, &colourspace) == 0 &&
        SizeAllowed(width, height)) {
        std::vector<unsigned char> rgb(size_t(width) * height * 3);
        if (tjDecompress2(jpeg, data, thumb.tlength, rgb.data(), width, width * 3, height, TJPF_RGB, 0) == 0)
            result = spi::DeliverUpright(rgb.data(), width, height, ptrdiff_t(width) * 3, spi::Layout::Rgb, orientation,
                                         bitmapInfo, pixels)
                         ? SPI_SUCCESS
                         : SPI_NO_MEMORY;
    }
    tjDestroy(jpeg);
    return result;
}

// The RAW data developed: demosaiced, white-balanced as shot, 8 bits per colour, turned
// upright by libraw itself.
int32_t DeliverDeveloped(RawFile& file, void** bitmapInfo, void** pixels) {
    libraw_data_t* raw = file.raw.get();
    if (!SizeAllowed(raw->sizes.width, raw->sizes.height)) return SPI_UNKNOWN_FORMAT;
    raw->params.use_camera_wb = 1;
    raw->params.output_bps = 8;
    if (libraw_unpack(raw) != LIBRAW_SUCCESS || libraw_dcraw_process(raw) != LIBRAW_SUCCESS) return SPI_BROKEN_DATA;
    int error = 0;
    libraw_processed_image_t* image = libraw_dcraw_make_mem_image(raw, &error);
    if (!image) return SPI_NO_MEMORY;
    int32_t result = SPI_BROKEN_DATA;
    if (image->type == LIBRAW_IMAGE_BITMAP && image->colors == 3 && image->bits == 8 &&
        SizeAllowed(image->width, image->height) && uint64_t(image->width) * image->height * 3 <= image->data_size)
        result = spi::DeliverUpright(image->data, image->width, image->height, ptrdiff_t(image->width) * 3,
                                     spi::Layout::Rgb, 1, bitmapInfo, pixels)
                     ? SPI_SUCCESS
                     : SPI_NO_MEMORY;
    libraw_dcraw_clear_mem(image);
    return result;
}

int32_t Decode(const char* source, intptr_t length, uint32_t flag, bool preview, void** bitmapInfo, void** pixels,
               SpiProgress progress, intptr_t data) {
    if (!bitmapInfo || !pixels) return SPI_INTERNAL_ERROR;
    RawFile file;
    if (int32_t result = Open(source, length, flag, file); result != SPI_SUCCESS) return result;
    if (progress && progress(0, 1, data)) return SPI_ABORTED;
    const int32_t result = preview ? DeliverPreview(file, bitmapInfo, pixels) : DeliverDeveloped(file, bitmapInfo, pixels);
    if (result == SPI_SUCCESS && progress) progress(1, 1, data);
    return result;
}

} // namespace

extern "C" {

SPI_EXPORT int32_t GetPluginInfo(int32_t infoNumber, char* buffer, int32_t length) {
    static const std::string patterns = [] {
        std::string list;
        for (const char* at = kExtensions; *at;) {
            const char* end = std::strchr(at, ';');
            list += (list.empty() ? "*." : ";*.") + std::string(at, end ? size_t(end - at) : std::strlen(at));
            at = end ? end + 1 : at + std::strlen(at);
        }
        return list;
    }();
    switch (infoNumber) {
    case 0: return spi::Answer("00IN", buffer, length);
    case 1: return spi::Answer("Camera RAW plug-in for Glimmerbox 1.0", buffer, length);
    case 2: return spi::Answer(patterns.c_str(), buffer, length);
    case 3: return spi::Answer("Camera RAW picture", buffer, length);
    default: return 0;
    }
}

// RAW formats share no signature (most are TIFF files, some ISO media or their own), so
// the file name's extension decides, and opening the file tells the rest.
SPI_EXPORT int32_t IsSupported(const char* fileName, intptr_t head) {
    return spi::HasExtension(fileName, kExtensions) && spi::HeadOf(head, 16).size() == 16;
}

SPI_EXPORT int32_t GetPictureInfo(const char* source, intptr_t length, uint32_t flag, SpiPictureInfo* info) {
    if (!info) return SPI_INTERNAL_ERROR;
    RawFile file;
    if (int32_t result = Open(source, length, flag, file); result != SPI_SUCCESS) return result;
    const libraw_image_sizes_t& sizes = file.raw->sizes;
    if (!SizeAllowed(sizes.width, sizes.height)) return SPI_UNKNOWN_FORMAT;
    const bool turned = spi::Turned(OrientationOf(sizes.flip));
    std::memset(info, 0, sizeof *info);
    info->width = turned ? sizes.height : sizes.width;
    info->height = turned ? sizes.width : sizes.height;
    info->colorDepth = 24;
    return SPI_SUCCESS;
}

SPI_EXPORT int32_t GetPicture(const char* source, intptr_t length, uint32_t flag, void** bitmapInfo, void** pixels,
                              SpiProgress progress, intptr_t data) {
    return Decode(source, length, flag, false, bitmapInfo, pixels, progress, data);
}

SPI_EXPORT int32_t GetPreview(const char* source, intptr_t length, uint32_t flag, void** bitmapInfo, void** pixels,
                              SpiProgress progress, intptr_t data) {
    return Decode(source, length, flag, true, bitmapInfo, pixels, progress, data);
}

} // extern "C"
