// A picture plug-in for HEIF files (HEIC from phones and cameras) and AVIF files, over
// libheif. The primary picture is shown, turned and cropped as the file says; a
// thumbnail stored with it is the preview. Transparency shows white.
#include "plugins/sdk/ColourProfile.h"
#include "plugins/sdk/Upright.h"

#include <libheif/heif.h>

#include <memory>

namespace {

const uint64_t kMaxPixels = 100'000'000;
const int kMaxSide = 0x7FFF;
// libheif 1.15 checks a grid's or overlay's canvas only against a limit per side, before
// it allocates it, and the canvas need not match the size the file declares: a 2 KB file
// made it allocate 2.3 GB for a 27762 x 28236 canvas. Sides up to 16384 (a phone's
// panorama) are let through.
const int kMaxCanvasSide = 16384;

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleFree>;
using Image = std::unique_ptr<heif_image, ImageFree>;

// The file's primary picture; the context keeps the bytes it was read from.
struct Primary {
    std::vector<unsigned char> bytes;
    Context context;
    Handle handle;
};

int32_t OpenPrimary(const char* source, intptr_t length, uint32_t flag, Primary& p) {
    if (!spi::ReadSource(source, length, flag, p.bytes)) return SPI_FILE_READ_ERROR;
    p.context.reset(heif_context_alloc());
    if (!p.context) return SPI_NO_MEMORY;
    // libheif refuses a side equal to its limit.
    heif_context_set_maximum_image_size_limit(p.context.get(), kMaxCanvasSide + 1);
    if (heif_context_read_from_memory_without_copy(p.context.get(), p.bytes.data(), p.bytes.size(), nullptr).code !=
        heif_error_Ok)
        return SPI_UNKNOWN_FORMAT;
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(p.context.get(), &handle).code != heif_error_Ok) return SPI_UNKNOWN_FORMAT;
    p.handle.reset(handle);
    return SPI_SUCCESS;
}

bool SizeAllowed(const heif_image_handle* h) {
    const int w = heif_image_handle_get_width(h), ht = heif_image_handle_get_height(h);
    return w > 0 && ht > 0 && w <= kMaxSide && ht <= kMaxSide && uint64_t(w) * uint64_t(ht) <= kMaxPixels;
}

// Decodes `handle` to 8-bit RGB (or RGBA) with its rotation, mirroring and cropping applied.
int32_t Deliver(const heif_image_handle* handle, void** bitmapInfo, void** pixels, SpiProgress progress,
                intptr_t data) {
    if (!SizeAllowed(handle)) return SPI_UNKNOWN_FORMAT;
    if (progress && progress(0, 1, data)) return SPI_ABORTED;
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    heif_decoding_options* options = heif_decoding_options_alloc();
    options->convert_hdr_to_8bit = 1;
    heif_image* decoded = nullptr;
    heif_error error = heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                                         alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options);
    heif_decoding_options_free(options);
    Image image(decoded);
    if (error.code != heif_error_Ok || !image) return SPI_BROKEN_DATA;
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0 || stride < width * (alpha ? 4 : 3)) return SPI_BROKEN_DATA;
    // An embedded ICC profile (a phone's Display P3) is converted to sRGB, on a copy of
    // the plane (libheif's own is read-only).
    std::vector<uint8_t> converted;
    if (heif_image_handle_get_color_profile_type(handle) == heif_color_profile_type_prof ||
        heif_image_handle_get_color_profile_type(handle) == heif_color_profile_type_rICC) {
        std::vector<uint8_t> profile(heif_image_handle_get_raw_color_profile_size(handle));
        if (!profile.empty() && heif_image_handle_get_raw_color_profile(handle, profile.data()).code == heif_error_Ok) {
            converted.assign(plane, plane + size_t(stride) * size_t(height));
            spi::ConvertToSrgb(profile.data(), profile.size(), converted.data(), width, height, stride,
                               alpha ? spi::Layout::Rgba : spi::Layout::Rgb);
            plane = converted.data();
        }
    }
    if (!spi::DeliverUpright(plane, width, height, stride, alpha ? spi::Layout::Rgba : spi::Layout::Rgb, 1,
                             bitmapInfo, pixels))
        return SPI_NO_MEMORY;
    if (progress) progress(1, 1, data);
    return SPI_SUCCESS;
}

} // namespace

extern "C" {

SPI_EXPORT int32_t GetPluginInfo(int32_t infoNumber, char* buffer, int32_t length) {
    switch (infoNumber) {
    case 0: return spi::Answer("00IN", buffer, length);
    case 1: return spi::Answer("HEIF and AVIF plug-in for Glimmerbox 1.0", buffer, length);
    case 2: return spi::Answer("*.heic;*.heif;*.hif", buffer, length);
    case 3: return spi::Answer("HEIF picture", buffer, length);
    case 4: return spi::Answer("*.avif", buffer, length);
    case 5: return spi::Answer("AVIF picture", buffer, length);
    default: return 0;
    }
}

SPI_EXPORT int32_t IsSupported(const char*, intptr_t head) {
    std::vector<unsigned char> bytes = spi::HeadOf(head, 64);
    if (bytes.size() < 12) return 0;
    // libheif 1.15 answers "maybe" for files whose main brand is the general "mif1"
    // (cameras write such HEIC files, and libheif's own example is one): those are
    // taken too, and the decoding then tells whether libheif reads them.
    const heif_filetype_result type = heif_check_filetype(bytes.data(), int(bytes.size()));
    return type == heif_filetype_yes_supported || type == heif_filetype_maybe;
}

SPI_EXPORT int32_t GetPictureInfo(const char* source, intptr_t length, uint32_t flag, SpiPictureInfo* info) {
    if (!info) return SPI_INTERNAL_ERROR;
    Primary p;
    if (int32_t result = OpenPrimary(source, length, flag, p); result != SPI_SUCCESS) return result;
    if (!SizeAllowed(p.handle.get())) return SPI_UNKNOWN_FORMAT;
    std::memset(info, 0, sizeof *info);
    // The handle's size is the size after its rotation and cropping: the size shown.
    info->width = heif_image_handle_get_width(p.handle.get());
    info->height = heif_image_handle_get_height(p.handle.get());
    info->colorDepth = int16_t(heif_image_handle_has_alpha_channel(p.handle.get()) ? 32 : 24);
    return SPI_SUCCESS;
}

SPI_EXPORT int32_t GetPicture(const char* source, intptr_t length, uint32_t flag, void** bitmapInfo, void** pixels,
                              SpiProgress progress, intptr_t data) {
    if (!bitmapInfo || !pixels) return SPI_INTERNAL_ERROR;
    Primary p;
    if (int32_t result = OpenPrimary(source, length, flag, p); result != SPI_SUCCESS) return result;
    return Deliver(p.handle.get(), bitmapInfo, pixels, progress, data);
}

SPI_EXPORT int32_t GetPreview(const char* source, intptr_t length, uint32_t flag, void** bitmapInfo, void** pixels,
                              SpiProgress progress, intptr_t data) {
    if (!bitmapInfo || !pixels) return SPI_INTERNAL_ERROR;
    Primary p;
    if (int32_t result = OpenPrimary(source, length, flag, p); result != SPI_SUCCESS) return result;
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_thumbnail_IDs(p.handle.get(), &id, 1) < 1) return SPI_NOT_IMPLEMENTED;
    heif_image_handle* thumbnail = nullptr;
    if (heif_image_handle_get_thumbnail(p.handle.get(), id, &thumbnail).code != heif_error_Ok) return SPI_BROKEN_DATA;
    Handle owned(thumbnail);
    return Deliver(owned.get(), bitmapInfo, pixels, progress, data);
}

} // extern "C"
