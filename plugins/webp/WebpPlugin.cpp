// A picture plug-in for WebP files, over libwebp. An animated file shows its first
// frame; the orientation of an Exif chunk is applied; transparency shows white.
#include "plugins/sdk/ColourProfile.h"
#include "plugins/sdk/Upright.h"

#include <webp/decode.h>
#include <webp/demux.h>

namespace {

const uint64_t kMaxPixels = 100'000'000;

// The first frame of a WebP file and what is known about it before decoding.
struct Frame {
    int width = 0, height = 0; // as stored
    bool alpha = false;
    int orientation = 1;
    // Points into the vector handed to ReadFrame, so that vector must outlive every use of the
    // frame; GetPicture keeps it alive until decoding ends.
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Copied out of the chunk so that it stays valid after the demuxer is deleted at the end of
    // ReadFrame.
    std::vector<uint8_t> profile; // an ICCP chunk, empty when the file has none
};

// Demuxes the file, takes the first frame's size, alpha and data, and then reads the Exif
// orientation and ICC profile only when the format flags announce those chunks. It fails on an
// unparsable file, a missing frame, or a size of zero or above kMaxPixels.
bool ReadFrame(const std::vector<unsigned char>& bytes, Frame& frame) {
    WebPData data = {bytes.data(), bytes.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    if (!demux) return false;
    WebPIterator iter;
    // The demux API counts frames from 1, so this is the first frame of an animation.
    bool ok = WebPDemuxGetFrame(demux, 1, &iter) != 0;
    if (ok) {
        frame.width = iter.width;
        frame.height = iter.height;
        frame.alpha = iter.has_alpha != 0;
        frame.data = iter.fragment.bytes; // points into `bytes`
        frame.size = iter.fragment.size;
        WebPDemuxReleaseIterator(&iter);
    }
    WebPChunkIterator exif;
    if (ok && (WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & EXIF_FLAG) && WebPDemuxGetChunk(demux, "EXIF", 1, &exif)) {
        frame.orientation = spi::ExifOrientation(exif.chunk.bytes, exif.chunk.size);
        WebPDemuxReleaseChunkIterator(&exif);
    }
    WebPChunkIterator iccp;
    if (ok && (WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG) && WebPDemuxGetChunk(demux, "ICCP", 1, &iccp)) {
        frame.profile.assign(iccp.chunk.bytes, iccp.chunk.bytes + iccp.chunk.size);
        WebPDemuxReleaseChunkIterator(&iccp);
    }
    WebPDemuxDelete(demux);
    // Any size limit is checked before decoding. For example, 10000 x 10001 is 100,010,000 pixels,
    // which is over kMaxPixels and refused.
    return ok && frame.width > 0 && frame.height > 0 && uint64_t(frame.width) * uint64_t(frame.height) <= kMaxPixels;
}

} // namespace

extern "C" {

SPI_EXPORT int32_t GetPluginInfo(int32_t infoNumber, char* buffer, int32_t length) {
    switch (infoNumber) {
    case 0: return spi::Answer("00IN", buffer, length);
    case 1: return spi::Answer("WebP plug-in for Glimmerbox 1.0", buffer, length);
    case 2: return spi::Answer("*.webp", buffer, length);
    case 3: return spi::Answer("WebP picture", buffer, length);
    default: return 0;
    }
}

// The file name is ignored. The four bytes between "RIFF" and "WEBP" hold the chunk size and are
// not checked, and a head shorter than 16 bytes is refused.
SPI_EXPORT int32_t IsSupported(const char*, intptr_t head) {
    std::vector<unsigned char> bytes = spi::HeadOf(head, 16);
    return bytes.size() >= 16 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

SPI_EXPORT int32_t GetPictureInfo(const char* source, intptr_t length, uint32_t flag, SpiPictureInfo* info) {
    std::vector<unsigned char> bytes;
    if (!info) return SPI_INTERNAL_ERROR;
    if (!spi::ReadSource(source, length, flag, bytes)) return SPI_FILE_READ_ERROR;
    Frame frame;
    if (!ReadFrame(bytes, frame)) return SPI_UNKNOWN_FORMAT;
    std::memset(info, 0, sizeof *info);
    info->width = spi::Turned(frame.orientation) ? frame.height : frame.width;
    info->height = spi::Turned(frame.orientation) ? frame.width : frame.height;
    // Reports 32 when the frame has alpha, even though the delivered bitmap is always 24-bit.
    info->colorDepth = int16_t(frame.alpha ? 32 : 24);
    return SPI_SUCCESS;
}

SPI_EXPORT int32_t GetPicture(const char* source, intptr_t length, uint32_t flag, void** bitmapInfo, void** pixels,
                              SpiProgress progress, intptr_t data) {
    std::vector<unsigned char> bytes;
    if (!bitmapInfo || !pixels) return SPI_INTERNAL_ERROR;
    if (!spi::ReadSource(source, length, flag, bytes)) return SPI_FILE_READ_ERROR;
    Frame frame;
    if (!ReadFrame(bytes, frame)) return SPI_UNKNOWN_FORMAT;
    if (progress && progress(0, 1, data)) return SPI_ABORTED;
    int width = 0, height = 0;
    // Only the first frame's bytes are decoded. Four channels are asked for only when there is
    // alpha, so an opaque picture takes three bytes per pixel.
    uint8_t* decoded = frame.alpha ? WebPDecodeRGBA(frame.data, frame.size, &width, &height)
                                   : WebPDecodeRGB(frame.data, frame.size, &width, &height);
    if (!decoded) return SPI_BROKEN_DATA;
    // Sets the row stride; a 100-pixel-wide frame with alpha has 400-byte rows.
    const int channels = frame.alpha ? 4 : 3;
    // An embedded colour profile (a phone's Display P3) is converted to sRGB.
    spi::ConvertToSrgb(frame.profile.data(), frame.profile.size(), decoded, width, height, ptrdiff_t(width) * channels,
                       frame.alpha ? spi::Layout::Rgba : spi::Layout::Rgb);
    bool ok = spi::DeliverUpright(decoded, width, height, ptrdiff_t(width) * channels,
                                  frame.alpha ? spi::Layout::Rgba : spi::Layout::Rgb, frame.orientation, bitmapInfo,
                                  pixels);
    // The decoder's buffer is freed whether or not delivery succeeded, because DeliverUpright
    // writes into a bitmap of its own.
    WebPFree(decoded);
    if (!ok) return SPI_NO_MEMORY;
    if (progress) progress(1, 1, data);
    return SPI_SUCCESS;
}

} // extern "C"
