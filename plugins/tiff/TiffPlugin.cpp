// A picture plug-in for TIFF files, over libtiff. The first full-size picture of the file
// is shown; a reduced-resolution copy stored beside it (as scanners and cameras write
// them) is the preview. The orientation tag is applied; transparency shows white.
#include "plugins/sdk/ColourProfile.h"
#include "plugins/sdk/Upright.h"

#include <lcms2.h>
#include <tiffio.h>

namespace {

const uint64_t kMaxPixels = 100'000'000;
// The largest single block libtiff may allocate while reading a strip or a tile.
const tmsize_t kMaxAllocation = tmsize_t(256) << 20;

// The file's bytes as a read-only stream for libtiff.
struct Stream {
    const std::vector<unsigned char>* bytes;
    uint64_t at = 0;
};

tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t size) {
    auto* s = static_cast<Stream*>(h);
    const uint64_t left = s->at < s->bytes->size() ? s->bytes->size() - s->at : 0;
    const uint64_t n = size < 0 ? 0 : std::min<uint64_t>(uint64_t(size), left);
    if (n) std::memcpy(buffer, s->bytes->data() + s->at, size_t(n));
    s->at += n;
    return tmsize_t(n);
}
tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return 0; }
toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
    auto* s = static_cast<Stream*>(h);
    const uint64_t base = whence == SEEK_CUR ? s->at : whence == SEEK_END ? s->bytes->size() : 0;
    s->at = base + offset;
    return s->at;
}
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<Stream*>(h)->bytes->size(); }
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// An open TIFF file over bytes in memory; closed when it goes.
class TiffFile {
public:
    explicit TiffFile(const std::vector<unsigned char>& bytes) : stream_{&bytes} {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxAllocation);
        TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
        // "m": no memory mapping, the bytes are read through the stream.
        tif_ = TIFFClientOpenExt("picture", "rm", &stream_, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                 nullptr, nullptr, options);
        TIFFOpenOptionsFree(options);
    }
    ~TiffFile() {
        if (tif_) TIFFClose(tif_);
    }
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;
    TIFF* get() const { return tif_; }

private:
    Stream stream_;
    TIFF* tif_ = nullptr;
};

struct Directory {
    tdir_t index = 0;
    uint32_t width = 0, height = 0; // as stored
    int orientation = 1;
};

bool Readable(TIFF* tif, Directory& d) {
    char message[1024];
    if (!TIFFRGBAImageOK(tif, message)) return false;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &d.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &d.height);
    uint16_t orientation = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    d.orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
    d.index = TIFFCurrentDirectory(tif);
    return d.width > 0 && d.height > 0 && uint64_t(d.width) * d.height <= kMaxPixels && d.width <= 0x7FFF &&
           d.height <= 0x7FFF;
}

// The first full-size picture (preview false) or the largest reduced-resolution copy
// (preview true) that the RGBA reader can read.
bool FindDirectory(TIFF* tif, bool preview, Directory& found) {
    bool any = false;
    // A file cannot hold more directories than this many; it also ends a loop of them.
    for (int n = 0; n < 64; ++n) {
        uint32_t type = 0;
        TIFFGetField(tif, TIFFTAG_SUBFILETYPE, &type);
        const bool reduced = (type & FILETYPE_REDUCEDIMAGE) != 0;
        Directory d;
        if (reduced == preview && Readable(tif, d)) {
            if (!preview) {
                found = d;
                return true;
            }
            if (!any || uint64_t(d.width) * d.height > uint64_t(found.width) * found.height) found = d;
            any = true;
        }
        if (!TIFFReadDirectory(tif)) break;
    }
    return any;
}

bool ReadRgba(TIFF* tif, const Directory& d, std::vector<uint32_t>& raster);
bool ReadLab(TIFF* tif, const Directory& d, std::vector<uint32_t>& raster);
void ApplyEmbeddedProfile(TIFF* tif, std::vector<uint32_t>& raster, const Directory& d);

int32_t Decode(const char* source, intptr_t length, uint32_t flag, bool preview, void** bitmapInfo, void** pixels,
               SpiProgress progress, intptr_t data) {
    std::vector<unsigned char> bytes;
    if (!bitmapInfo || !pixels) return SPI_INTERNAL_ERROR;
    if (!spi::ReadSource(source, length, flag, bytes)) return SPI_FILE_READ_ERROR;
    TiffFile file(bytes);
    Directory d;
    if (!file.get() || !FindDirectory(file.get(), preview, d) || !TIFFSetDirectory(file.get(), d.index))
        return preview ? SPI_NOT_IMPLEMENTED : SPI_UNKNOWN_FORMAT;
    if (progress && progress(0, 1, data)) return SPI_ABORTED;

    uint16_t photometric = 0;
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    std::vector<uint32_t> raster;
    try {
        raster.resize(size_t(d.width) * d.height);
    } catch (const std::bad_alloc&) {
        return SPI_NO_MEMORY;
    }
    if (photometric == PHOTOMETRIC_CIELAB) {
        // libtiff's own conversion leaves CIE L*a*b* pictures with the colour cast of a
        // D50 white shown as D65 (white shows cream): they are converted here.
        if (!ReadLab(file.get(), d, raster)) return SPI_UNKNOWN_FORMAT;
    } else if (!ReadRgba(file.get(), d, raster)) {
        return SPI_BROKEN_DATA;
    }
    ApplyEmbeddedProfile(file.get(), raster, d);
    // Each raster word holds red, green, blue and alpha from its low byte up, alpha
    // already multiplied in: on this little-endian machine that is R, G, B, A in memory.
    if (!spi::DeliverUpright(reinterpret_cast<const unsigned char*>(raster.data()), int32_t(d.width),
                             int32_t(d.height), ptrdiff_t(d.width) * 4, spi::Layout::RgbaPremul, d.orientation,
                             bitmapInfo, pixels))
        return SPI_NO_MEMORY;
    if (progress) progress(1, 1, data);
    return SPI_SUCCESS;
}

} // namespace

namespace {

// The picture through libtiff's RGBA reader, rows as stored, top row first.
bool ReadRgba(TIFF* tif, const Directory& d, std::vector<uint32_t>& raster) {
    char message[1024];
    TIFFRGBAImage image;
    if (!TIFFRGBAImageBegin(&image, tif, 0, message)) return false;
    // Asking for the stored orientation makes the reader deliver the rows as stored,
    // top row first; turning them upright is done once, for all eight cases.
    image.req_orientation = image.orientation;
    const bool read = TIFFRGBAImageGet(&image, raster.data(), d.width, d.height) != 0;
    TIFFRGBAImageEnd(&image);
    return read;
}

// An 8-bit CIE L*a*b* picture (strips, samples interleaved), converted to sRGB with its
// D50 white adapted to the screen's D65. Any other kind of Lab picture is refused.
bool ReadLab(TIFF* tif, const Directory& d, std::vector<uint32_t>& raster) {
    uint16_t bits = 0, samples = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    if (bits != 8 || samples < 3 || planar != PLANARCONFIG_CONTIG || TIFFIsTiled(tif)) return false;
    if (TIFFScanlineSize(tif) < tmsize_t(d.width) * samples) return false;
    cmsHPROFILE lab = cmsCreateLab4Profile(cmsD50_xyY());
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = lab && srgb ? cmsCreateTransform(lab, TYPE_Lab_8, srgb, TYPE_RGBA_8, INTENT_PERCEPTUAL, 0)
                                          : nullptr;
    bool ok = transform != nullptr;
    std::vector<unsigned char> line(size_t(TIFFScanlineSize(tif)));
    std::vector<unsigned char> labRow(size_t(d.width) * 3);
    for (uint32_t y = 0; ok && y < d.height; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0) {
            ok = false;
            break;
        }
        // TIFF stores a* and b* as signed bytes; the transform takes them offset by 128.
        for (uint32_t x = 0; x < d.width; ++x) {
            labRow[x * 3] = line[x * samples];
            labRow[x * 3 + 1] = (unsigned char)(int8_t(line[x * samples + 1]) + 128);
            labRow[x * 3 + 2] = (unsigned char)(int8_t(line[x * samples + 2]) + 128);
        }
        uint32_t* out = raster.data() + size_t(y) * d.width;
        cmsDoTransform(transform, labRow.data(), out, d.width);
        for (uint32_t x = 0; x < d.width; ++x) out[x] |= 0xFF000000u; // opaque
    }
    if (transform) cmsDeleteTransform(transform);
    if (srgb) cmsCloseProfile(srgb);
    if (lab) cmsCloseProfile(lab);
    return ok;
}

// A picture with an embedded colour profile (Adobe RGB, ProPhoto) is converted from it to
// sRGB, the screen's colours.
void ApplyEmbeddedProfile(TIFF* tif, std::vector<uint32_t>& raster, const Directory& d) {
    uint32_t length = 0;
    void* data = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_ICCPROFILE, &length, &data)) return;
    spi::ConvertToSrgb(data, length, reinterpret_cast<unsigned char*>(raster.data()), int(d.width), int(d.height),
                       ptrdiff_t(d.width) * 4, spi::Layout::RgbaPremul);
}

} // namespace

extern "C" {

SPI_EXPORT int32_t GetPluginInfo(int32_t infoNumber, char* buffer, int32_t length) {
    switch (infoNumber) {
    case 0: return spi::Answer("00IN", buffer, length);
    case 1: return spi::Answer("TIFF plug-in for Glimmerbox 1.0", buffer, length);
    case 2: return spi::Answer("*.tif;*.tiff", buffer, length);
    case 3: return spi::Answer("TIFF picture", buffer, length);
    default: return 0;
    }
}

// Camera RAW files are TIFF files too; they are left to the RAW plug-in, which shows the
// camera's picture rather than the small preview a RAW file keeps in its first directory.
SPI_EXPORT int32_t IsSupported(const char* fileName, intptr_t head) {
    if (!spi::HasExtension(fileName, "tif;tiff")) return 0;
    std::vector<unsigned char> bytes = spi::HeadOf(head, 4);
    if (bytes.size() < 4) return 0;
    static const unsigned char kHeads[4][4] = {{'I', 'I', 42, 0}, {'M', 'M', 0, 42}, {'I', 'I', 43, 0}, {'M', 'M', 0, 43}};
    for (const auto& h : kHeads)
        if (std::memcmp(bytes.data(), h, 4) == 0) return 1;
    return 0;
}

SPI_EXPORT int32_t GetPictureInfo(const char* source, intptr_t length, uint32_t flag, SpiPictureInfo* info) {
    std::vector<unsigned char> bytes;
    if (!info) return SPI_INTERNAL_ERROR;
    if (!spi::ReadSource(source, length, flag, bytes)) return SPI_FILE_READ_ERROR;
    TiffFile file(bytes);
    Directory d;
    if (!file.get() || !FindDirectory(file.get(), false, d)) return SPI_UNKNOWN_FORMAT;
    uint16_t bits = 8, samples = 1;
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    std::memset(info, 0, sizeof *info);
    info->width = int32_t(spi::Turned(d.orientation) ? d.height : d.width);
    info->height = int32_t(spi::Turned(d.orientation) ? d.width : d.height);
    info->colorDepth = int16_t(std::min(32, bits * samples));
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
