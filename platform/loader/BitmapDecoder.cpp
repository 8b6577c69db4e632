#include "BitmapDecoder.h"

#include "PictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QSet>
#include <cstdlib>
#include <cstring>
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

// A bottom-up copy of a top-down bitmap file (negative height), which the reader does
// not take: the rows reversed in place and the height made positive. Empty when the
// file is not an uncompressed top-down bitmap.
QByteArray BottomUpBitmap(QFile& file, long long pixelLimit) {
    if (!file.seek(0)) return {};
    QByteArray bytes = file.readAll();
    auto u32 = [&](int at) {
        uint32_t v = 0;
        std::memcpy(&v, bytes.constData() + at, 4);
        return v;
    };
    auto u16 = [&](int at) { return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || u32(14) < 40) return {};
    const int32_t width = int32_t(u32(18)), height = int32_t(u32(22));
    const int bits = u16(28);
    const uint32_t compression = u32(30), offset = u32(10);
    // Only uncompressed and bit-field bitmaps can be stored top-down.
    if (height >= 0 || height == INT32_MIN || width <= 0 || (compression != 0 && compression != 3)) return {};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return {};
    const long long rows = -(long long)height;
    const long long stride = ((long long)width * bits + 31) / 32 * 4;
    if (width * rows > pixelLimit || (long long)offset + stride * rows > (long long)bytes.size()) return {};
    char* pixels = bytes.data() + offset;
    QByteArray row(qsizetype(stride), '\0');
    for (long long top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), pixels + top * stride, size_t(stride));
        std::memcpy(pixels + top * stride, pixels + bottom * stride, size_t(stride));
        std::memcpy(pixels + bottom * stride, row.constData(), size_t(stride));
    }
    const int32_t upright = int32_t(rows);
    std::memcpy(bytes.data() + 22, &upright, 4);
    return bytes;
}

// The pixels a GIF file's logical screen holds: the reader makes a picture of that size
// whatever its frames' sizes.
long long GifScreenPixels(const QByteArray& head) {
    if (head.size() < 10) return 0;
    auto u16 = [&](int at) { return (long long)(uint8_t(head[at]) | uint8_t(head[at + 1]) << 8); };
    return u16(6) * u16(8);
}

// A bitmap file stored top row first (negative height).
bool IsTopDownBitmap(const QByteArray& head) {
    if (head.size() < 26 || head[0] != 'B' || head[1] != 'M') return false;
    int32_t height = 0;
    std::memcpy(&height, head.constData() + 22, 4);
    return height < 0;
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
    // The reader takes bitmaps bottom row first only; a top-down one is turned over in
    // memory first.
    QIODevice* device = file.get();
    QByteArray upright;
    QBuffer uprightBuffer;
    if (IsTopDownBitmap(head)) {
        upright = BottomUpBitmap(*file, budgeted ? kThumbnailDecodePixels : kMaxPicturePixels);
        if (upright.isEmpty()) return result;
        uprightBuffer.setBuffer(&upright);
        uprightBuffer.open(QIODevice::ReadOnly);
        device = &uprightBuffer;
    }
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
    result.image = std::move(image);
    return result;
}

} // namespace gb
