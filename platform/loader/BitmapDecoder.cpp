#include "BitmapDecoder.h"

#include "PictureFile.h"
#include "platform/metafile/DibImage.h"

#include <QBuffer>
#include <QColorSpace>
#include <QByteArray>
#include <QImageReader>
#include <QSet>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>

namespace gb {
namespace {

// Files up to this size are read whole before a thumbnail is decoded (a camera picture
// is 3-15 MB).
constexpr qint64 kWholeFileBytes = 64 << 20;

// The bitmap formats the loader reads (by the file's content, not its name).
bool IsBitmapFormat(const QByteArray& format) {
    static const QSet<QByteArray> kFormats = {"bmp", "gif", "jpeg", "jpg"};
    return kFormats.contains(format.toLower());
}

bool IsJpeg(const QByteArray& format) { return format == "jpeg" || format == "jpg"; }

// The pixels a GIF file's logical screen holds: the reader makes a picture of that size
// whatever its frames' sizes.
long long GifScreenPixels(const QByteArray& head) {
    if (head.size() < 10) return 0;
    auto u16 = [&](int at) { return (long long)(uint8_t(head[at]) | uint8_t(head[at + 1]) << 8); };
    return u16(6) * u16(8);
}

// A BMP file: "BM", the file header and a device-independent bitmap.
bool IsBmpFile(const QByteArray& head) { return head.size() >= 26 && head[0] == 'B' && head[1] == 'M'; }

// The largest BMP file read (a 100-megapixel picture of 32 bits and its header).
constexpr qint64 kMaxBmpBytes = 420LL << 20;

uint32_t U32At(const QByteArray& bytes, int at) {
    uint32_t v = 0;
    if (at >= 0 && at + 4 <= bytes.size()) std::memcpy(&v, bytes.constData() + at, 4);
    return v;
}

// A BMP file, through the program's own reader of device-independent bitmaps rather
// than Qt's, which leaves the rows a damaged file lacks as whatever memory held (and a
// thumbnail of that went into the album file). Every pixel of the image is written:
// a file cut short is refused, rows a run-length file does not reach are colour 0, an
// index past the colour table is black. The masks of 16- and 32-bit bitmaps are read as
// given; OS/2 headers are read; OS/2 compressions (Huffman, RLE24) are refused.
DecodedBitmap DecodeBmp(QFile& file, const DecodeRequest& request, bool budgeted) {
    DecodedBitmap result;
    const qint64 size = file.size();
    if (size < 14 + 16 || size > kMaxBmpBytes || !file.seek(0)) return result;
    const QByteArray bytes = file.readAll();
    if (bytes.size() != size) return result;
    const uint32_t headerSize = U32At(bytes, 14);
    long long width = 0, height = 0;
    uint32_t compression = 0;
    if (headerSize == 12) {
        width = uint16_t(U32At(bytes, 18));
        height = int16_t(U32At(bytes, 20));
    } else if (headerSize >= 40) {
        width = int32_t(U32At(bytes, 18));
        height = int32_t(U32At(bytes, 22));
        compression = U32At(bytes, 30);
    } else {
        return result;
    }
    height = std::llabs(height);
    const long long pixels = width * height;
    if (width <= 0 || height <= 0 || pixels > kMaxPicturePixels || (budgeted && pixels > kThumbnailDecodePixels))
        return result;
    if (headerSize == 64 && compression >= 3) return result;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const std::span<const uint8_t> rest(data + 14, size_t(size - 14));
    const size_t infoSize = DibInfoSize(rest, false);
    if (infoSize == 0 || infoSize > rest.size()) return result;
    // The bits start where the file header says, when that is past the header: a colour
    // table shorter than its bit depth calls for ends there (its missing entries read
    // black). Without a usable offset they follow the header and its full table.
    const uint32_t offset = U32At(bytes, 10);
    const size_t bitsAt = offset >= 14 + headerSize && offset < uint64_t(size) ? offset : 14 + infoSize;
    const std::span<const uint8_t> info = rest.first(std::min(infoSize, bitsAt - 14));
    const std::span<const uint8_t> bits(data + bitsAt, size_t(size) - bitsAt);
    DibOptions options;
    options.maxPixels = uint64_t(kMaxPicturePixels);
    // An alpha mask the header declares is taken, unless every pixel is transparent
    // (a writer that left the alpha bytes 0): such a file shows opaque.
    options.keepAlpha = compression == 6 || ((compression == 3) && headerSize >= 56 && U32At(bytes, 14 + 52) != 0);
    QImage image = DecodeDib(info, bits, options);
    if (options.keepAlpha && !image.isNull()) {
        bool anyVisible = false;
        for (int y = 0; y < image.height() && !anyVisible; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width() && !anyVisible; ++x) anyVisible = qAlpha(row[x]) != 0;
        }
        if (!anyVisible) {
            options.keepAlpha = false;
            image = DecodeDib(info, bits, options);
        }
    }
    if (image.isNull()) return result;
    // A V5 header may embed a colour profile (its colour space "MBED"): offset and size
    // from the start of the header.
    if (headerSize >= 124 && U32At(bytes, 14 + 56) == 0x4D424544u) {
        const uint64_t at = 14 + uint64_t(U32At(bytes, 14 + 112)), length = U32At(bytes, 14 + 116);
        if (length > 0 && at + length <= uint64_t(size)) {
            image.setColorSpace(QColorSpace::fromIccProfile(bytes.mid(qsizetype(at), qsizetype(length))));
            ToScreenColours(image);
        }
    }
    result.full = image.size();
    const QSize box = request.thumbnailSide > 0 ? QSize(request.thumbnailSide, request.thumbnailSide) : request.fit;
    if (box.isValid() && !box.isEmpty()) {
        const QSize wanted = FitInto(image.size(), box);
        if (wanted != image.size()) image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    result.image = std::move(image);
    return result;
}

// Qt's readers refuse an allocation above their limit; it is set once, as the loader
// is loaded, so that the largest picture decoded at all (4 bytes a pixel) fits.
const bool kAllocationLimitSet = [] {
    QImageReader::setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1);
    return true;
}();

} // namespace

QSize FitInto(QSize size, QSize box) {
    if (size.width() <= box.width() && size.height() <= box.height()) return size;
    QSize fitted = size.scaled(box, Qt::KeepAspectRatio);
    return fitted.expandedTo(QSize(1, 1));
}

DecodedBitmap DecodeBitmapFile(const std::string& path, const DecodeRequest& request) {
    DecodedBitmap result;
    std::unique_ptr<QFile> file = OpenPictureFile(path);
    if (!file) return result;
    const bool thumbnail = request.thumbnailSide > 0;
    // A thumbnail is always made from the picture itself, never from the small picture
    // a camera embeds in the Exif block: a program that edits the picture often keeps
    // that block as it was, and the sheet would keep the old picture for good.
    const QByteArray head = file->read(32);
    if (!file->seek(0)) return result;
    const bool budgeted = thumbnail || !request.clip.isEmpty();
    if (IsBmpFile(head) && request.clip.isEmpty()) return DecodeBmp(*file, request, budgeted);
    QIODevice* device = file.get();
    // For a thumbnail a file of a camera's size is read whole and decoded from memory:
    // the JPEG decoder then takes its fast path over all of it instead of refilling a
    // small buffer a thousand times. (Read, not mapped: a file cut short meanwhile must
    // not crash us.) A picture decoded to be shown is streamed: its file beside its
    // pixels would raise the memory a large picture needs.
    QByteArray whole;
    QBuffer wholeBuffer;
    if (thumbnail && device == file.get() && file->size() > 0 && file->size() <= kWholeFileBytes) {
        whole = file->readAll();
        if (whole.size() == file->size()) {
            wholeBuffer.setBuffer(&whole);
            wholeBuffer.open(QIODevice::ReadOnly);
            device = &wholeBuffer;
        } else if (!file->seek(0)) {
            return result;
        }
    }
    QImageReader reader(device);
    const QByteArray format = reader.format().toLower();
    if (!IsBitmapFormat(format)) return result;

    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty()) return result;
    long long pixels = (long long)stored.width() * stored.height();
    if (format == "gif") pixels = std::max(pixels, GifScreenPixels(head));
    if (pixels > kMaxPicturePixels) return result;
    if (budgeted && !IsJpeg(format) && pixels > kThumbnailDecodePixels) return result;

    if (!request.clip.isEmpty()) {
        // A stored sheet: only what the surface can hold, as it is stored.
        reader.setAutoTransform(false);
        const QSize kept = stored.boundedTo(request.clip);
        if (kept != stored) reader.setClipRect(QRect(QPoint(0, 0), kept));
        result.image = reader.read();
        result.full = kept;
        return result;
    }

    reader.setAutoTransform(true);
    const QImageIOHandler::Transformations how = reader.transformation();
    const bool turned = how & QImageIOHandler::TransformationRotate90;
    result.full = turned ? stored.transposed() : stored;
    const QSize fit = thumbnail ? QSize(request.thumbnailSide, request.thumbnailSide) : request.fit;
    QSize wanted;
    if (fit.isValid() && !fit.isEmpty()) {
        // The reader scales before it turns the picture, so the wanted size is given in
        // the stored orientation; a JPEG then decodes at a reduced scale.
        const QSize box = turned ? fit.transposed() : fit;
        wanted = FitInto(stored, box);
        // A size made from the picture's own proportions (the size it is shown at) is
        // taken exactly, so that it is not scaled a second time by a pixel.
        const long long skew = std::llabs((long long)box.width() * stored.height() - (long long)box.height() * stored.width());
        if (!thumbnail && wanted != stored && stored.width() >= box.width() && stored.height() >= box.height() &&
            skew <= std::max(stored.width(), stored.height()))
            wanted = box;
        if (wanted != stored) reader.setScaledSize(wanted);
        reader.setQuality(100);
    }
    QImage image = reader.read();
    if (image.isNull()) return result;
    if (image.hasAlphaChannel()) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ToScreenColours(image);
    result.image = std::move(image);
    return result;
}

void ToScreenColours(QImage& image) {
    // The screen is taken as sRGB, as desktops without colour management show.
    const QColorSpace profile = image.colorSpace();
    if (profile.isValid() && profile != QColorSpace(QColorSpace::SRgb)) image.convertToColorSpace(QColorSpace::SRgb);
}

} // namespace gb
