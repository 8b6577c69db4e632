/*
 * Turns picture files into picture objects on the user-interface thread. Each load first tries the
 * metafile path, which reads the file as WMF or EMF only when its first bytes match. Anything else
 * becomes a DecodeRequest, which LoadBitmap serves from a decode prepared on the workers, or by
 * decoding here. Requests built for loading and for preparing must be equal field by field,
 * because a prepared decode is looked up by path and request.
 */
#include "PictureLoader.h"

#include "BitmapDecoder.h"
#include "DecodeAhead.h"
#include "PictureFile.h"
#include "platform/Desktop.h"
#include "platform/metafile/Metafile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <optional>


namespace gb {
namespace {

// The picture object of decoded pixels (on the user-interface thread: a picture's size
// depends on the screen).
LoadedPicture FromDecoded(const std::string& path, DecodedBitmap decoded) {
    LoadedPicture result;
    if (decoded.image.isNull()) {
        // The decoder reports a failure only as null pixels, so the file is checked again to tell
        // a missing or non-regular file from one that holds no picture.
        result.error = IdentityOf(path).size < 0 ? PictureError::NotAFile : PictureError::NotAPicture;
        return result;
    }
    result.picture = Picture::FromImage(decoded.image);
    result.size = decoded.full;
    return result;
}

// A bitmap as the request asks, from a preparation on the workers when there is one.
LoadedPicture LoadBitmap(const std::string& path, const DecodeRequest& request) {
    // When nothing was prepared or the file changed since, this gives nullopt and the file is
    // decoded here.
    if (std::optional<DecodedBitmap> prepared = TakePreparedDecode(path, request))
        return FromDecoded(path, std::move(*prepared));
    return FromDecoded(path, DecodeBitmapFile(path, request));
}

// Plays a metafile for the picture object.
class MetafilePicture : public MetafilePlayer {
public:
    explicit MetafilePicture(Metafile metafile) : metafile_(std::move(metafile)) {}
    void Play(QPainter& painter, const QRectF& target) const override { metafile_.Play(painter, target); }

private:
    Metafile metafile_;
};

// HIMETRIC to pixels at the screen's resolution, halves rounded up.
int HimetricPixels(int himetric, int twipsPerPixel) {
    // Without a valid setting, 15 twips per pixel (96 dpi) is used. For example, 2540 HIMETRIC
    // (one inch) gives 2540 * 96 / 2540 = 96 pixels.
    double dpi = 1440.0 / (twipsPerPixel > 0 ? twipsPerPixel : 15);
    return int(std::floor(himetric * dpi / 2540.0 + 0.5));
}

// The first bytes tell a metafile (a placeable header's key, a Windows metafile header,
// or an enhanced metafile's first record with " EMF"), so other pictures are not read
// twice.
bool LooksLikeMetafile(const std::string& file) {
    std::unique_ptr<QFile> in = OpenPictureFile(file);
    if (!in) return false;
    // Each test below first checks that enough bytes arrived, so a short file is simply not a
    // metafile.
    QByteArray head = in->read(44);
    auto u16 = [&](int at) { return uint8_t(head[at]) | uint8_t(head[at + 1]) << 8; };
    if (head.size() >= 4 && head.startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4))) return true;
    if (head.size() >= 4 && (u16(0) == 1 || u16(0) == 2) && u16(2) == 9) return true;
    return head.size() >= 44 && u16(0) == 1 && u16(2) == 0 && head.mid(40, 4) == " EMF";
}

std::optional<LoadedPicture> LoadMetafile(const std::string& path) {
    if (!LooksLikeMetafile(path)) return std::nullopt;
    std::optional<Metafile> metafile = ReadMetafileFile(path);
    // A file the metafile reader rejects falls through to the bitmap decoders.
    if (!metafile) return std::nullopt;
    LoadedPicture result;
    result.size = QSize(HimetricPixels(metafile->HimetricWidth(), TwipsPerPixelX()),
                        HimetricPixels(metafile->HimetricHeight(), TwipsPerPixelY()));
    auto type = metafile->Type() == MetafileType::Emf ? PictureType::EnhancedMetafile : PictureType::Metafile;
    result.picture = Picture::FromMetafile(type, metafile->HimetricWidth(), metafile->HimetricHeight(),
                                           std::make_shared<MetafilePicture>(std::move(*metafile)));
    return result;
}

} // namespace

LoadedPicture LoadPictureFromFile(const std::string& path, int thumbnailSide) {
    if (std::optional<LoadedPicture> metafile = LoadMetafile(path)) return *metafile;
    DecodeRequest request;
    // A negative side is clamped here and in PrepareThumbnail alike, so both build the same
    // request and a prepared thumbnail is found.
    request.thumbnailSide = std::max(thumbnailSide, 0);
    return LoadBitmap(path, request);
}

LoadedPicture LoadPictureToFit(const std::string& path, QSize fit) {
    if (std::optional<LoadedPicture> metafile = LoadMetafile(path)) return *metafile;
    DecodeRequest request;
    request.fit = fit;
    return LoadBitmap(path, request);
}

LoadedPicture LoadSheetPicture(const std::string& path, QSize largest) {
    DecodeRequest request;
    // The 1 x 1 floor keeps the clip non-empty, so an empty `largest` still clips instead of
    // decoding the whole sheet. Sheets skip the metafile test and prepared decodes.
    request.clip = largest.expandedTo(QSize(1, 1));
    return FromDecoded(path, DecodeBitmapFile(path, request));
}

QSize PictureFileSize(const std::string& path) {
    if (std::optional<LoadedPicture> metafile = LoadMetafile(path)) return metafile->size;
    std::unique_ptr<QFile> file = OpenPictureFile(path);
    if (!file) return {};
    QImageReader reader(file.get());
    const QByteArray format = reader.format().toLower();
    // Formats other than these give an empty size, as for files the loader does not read.
    if (format != "bmp" && format != "gif" && format != "jpeg" && format != "jpg") return {};
    reader.setAutoTransform(true);
    QSize stored = reader.size();
    if (!stored.isValid()) return {};
    // With auto-transform on, the orientation tag shows in transformation(). A quarter turn either
    // way carries the Rotate90 bit, so width and height are swapped.
    return (reader.transformation() & QImageIOHandler::TransformationRotate90) ? stored.transposed() : stored;
}

void PreparePictureToFit(const std::string& path, QSize fit) {
    DecodeRequest request;
    request.fit = fit;
    PrepareDecode(path, request);
}

void PrepareThumbnail(const std::string& path, int thumbnailSide) {
    DecodeRequest request;
    request.thumbnailSide = std::max(thumbnailSide, 0);
    PrepareDecode(path, request);
}

void CancelPreparedPictures() { CancelPreparedDecodes(); }

void LetGoOfPicture(Picture picture) {
    QImage pixels = picture.Image();
    picture = Picture();
    ReleaseOnWorker(std::move(pixels));
}

QByteArray EncodeJpegBytes(const QImage& image, int quality) {
    QByteArray bytes;
    if (image.isNull()) return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save leaves no partial bytes behind, and a quality outside 0-100 is clamped.
    if (!image.save(&buffer, "JPEG", std::clamp(quality, 0, 100))) bytes.clear();
    return bytes;
}

QImage DecodeJpegBytes(const QByteArray& bytes, long long pixelLimit) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QSize size = reader.size();
    // Only the header is read before this test, and the product is taken in long long. A 50000 x
    // 50000 claim (2.5e9 pixels) is therefore refused without overflowing int or decoding
    // anything.
    if (!size.isValid() || size.isEmpty() || (long long)size.width() * size.height() > pixelLimit) return {};
    return reader.read();
}

Picture LoadResourcePicture(const std::string& resourcePath) {
    QImage image(QString::fromStdString(resourcePath));
    return image.isNull() ? Picture() : Picture::FromImage(image);
}

} // namespace gb
