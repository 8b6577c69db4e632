#pragma once
// The picture loader: BMP, GIF and JPEG through Qt's image readers, WMF and EMF through
// our metafile reader, returning a picture object.
#include "BitmapDecoder.h"
#include "platform/draw/Picture.h"

#include <string>

namespace gb {

// Why a file gave no picture.
enum class PictureError {
    None,
    NotAFile,    // missing, or no regular file (a folder, a named pipe, a device)
    NotAPicture, // unreadable, no picture the loader reads, damaged, or refused for its size
};

// What a load gives.
struct LoadedPicture {
    Picture picture; // empty on an error
    QSize size;      // the picture's own size in pixels, also when `picture` holds fewer
                     // pixels because only a thumbnail was wanted; a metafile's size in
                     // HIMETRIC converted at the screen's resolution; empty on an error
    PictureError error = PictureError::None;
};

// Loads the picture at `path` (a regular file; anything else is not opened). With
// `thumbnailSide` > 0 only a thumbnail that fits a square of that side is wanted: made
// from the picture as it is (never from a camera's embedded thumbnail, which editing
// programs leave stale), a JPEG decoded at the smallest scale that covers it; every bitmap
// is scaled down smoothly to fit. Thumbnails keep to the decoding budget of
// BitmapDecoder.h. Camera pictures are turned upright as their orientation tag says.
// Pictures whose header claims more than 100 megapixels are refused.
LoadedPicture LoadPictureFromFile(const std::string& path, int thumbnailSide = 0);

// The same for a picture that will be shown scaled into `fit` (width x height): a
// bitmap larger than that is decoded at a reduced scale (JPEG) and scaled smoothly to
// fit; smaller pictures and metafiles come at their own size. The full size is
// reported as always.
LoadedPicture LoadPictureToFit(const std::string& path, QSize fit);

// A stored thumbnail sheet: only its part inside `largest` is decoded (the rest could
// never be shown), within the decoding budget; its size is that part's size.
LoadedPicture LoadSheetPicture(const std::string& path, QSize largest);

// Decode ahead (DecodeAhead.h): the next LoadPictureToFit or LoadPictureFromFile of the
// same file with the same size takes what the workers prepared.
void PreparePictureToFit(const std::string& path, QSize fit);
void PrepareThumbnail(const std::string& path, int thumbnailSide);
// Drops every preparation not taken yet.
void CancelPreparedPictures();
// Lets go of a picture; the pixels of a large one are given back on a worker.
void LetGoOfPicture(Picture picture);

// The picture's own size in pixels from its header (turned upright as shown), without
// decoding it; an empty size when the loader does not read the file.
QSize PictureFileSize(const std::string& path);

// A small picture (a thumbnail) as JPEG bytes at `quality` (0-100), and back; an
// empty result when it cannot be made (or, read back, holds more than `pixelLimit`
// pixels).
QByteArray EncodeJpegBytes(const QImage& image, int quality);
QImage DecodeJpegBytes(const QByteArray& bytes, long long pixelLimit);

// A picture built into the program (a Qt resource path such as ":/pictures/x.png");
// empty when there is none.
Picture LoadResourcePicture(const std::string& resourcePath);

} // namespace gb
