#pragma once
// Decoding BMP, GIF and JPEG files into pixels. Safe on any thread: it makes no picture
// objects and asks nothing of the screen, so the decode-ahead workers use it too.
#include <QImage>
#include <QSize>

#include <string>

namespace gb {

// What is wanted of a file; the default is the whole picture at its own size.
struct DecodeRequest {
    // > 0: a thumbnail that fits a square of this side.
    int thumbnailSide = 0;
    // Not empty: the picture will be shown scaled into this size; a larger picture comes
    // decoded at about that size.
    QSize fit;
    // Not empty: only the part of the picture inside (0, 0, clip) is kept (a stored
    // thumbnail sheet, whose surface has a largest size).
    QSize clip;
    bool operator==(const DecodeRequest&) const = default;
};

struct DecodedBitmap {
    QImage image; // null when the file is not a picture this decoder reads, or is refused
    QSize full;   // the picture's own size, turned upright as shown
};

// The largest picture decoded at all, in pixels (its header is read first).
constexpr long long kMaxPicturePixels = 100'000'000;
// Thumbnails and sheets are made within a budget that fits a camera picture: a file
// that cannot be decoded at a reduced scale (anything but JPEG) is refused for them when
// it holds more pixels than this, so a tiny file that claims a huge canvas cannot cost
// hundreds of megabytes. (A JPEG is decoded at 1/8 scale or cut to the clip instead.)
constexpr long long kThumbnailDecodePixels = 24'000'000;

// The pixels are the picture's colours on the screen: a picture with an embedded colour
// profile (Adobe RGB, ProPhoto, Display P3) is converted to sRGB.
DecodedBitmap DecodeBitmapFile(const std::string& path, const DecodeRequest& request);

// Converts pixels that carry a colour profile to the screen's colours (sRGB).
void ToScreenColours(QImage& image);

// The size that fits `box` with the picture's proportions, at least 1; a picture that
// fits already keeps its size.
QSize FitInto(QSize size, QSize box);

} // namespace gb
