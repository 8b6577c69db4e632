#pragma once
// Pictures in the formats of the shipped plug-ins, made by the tests themselves: each is
// drawn upright and stored turned, with the orientation that turns it back, as cameras
// and phones store them.
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace gb::testpictures {

// The picture to store so that a reader applying `orientation` (1, 3, 6 or 8, as the
// orientation tag counts) shows `upright`.
QImage StoredFor(const QImage& upright, int orientation);

bool WriteJpeg(const std::string& path, const QImage& upright, int orientation);
// With `profile`, that colour profile is embedded (an ICCP chunk; a "prof" profile).
bool WriteWebp(const std::string& path, const QImage& upright, int orientation, const std::string& profile = {});
// With `reduced`, a half-size copy follows the picture as a reduced-resolution subfile.
bool WriteTiff(const std::string& path, const QImage& upright, int orientation, bool reduced);
// HEIC (HEVC) or AVIF (AV1); with `thumbnail` > 0, a thumbnail of at most that many
// pixels a side, as phones store them.
bool WriteHeif(const std::string& path, const QImage& upright, int orientation, bool avif, int thumbnail,
               const std::string& profile = {});
// A DNG file with linear RGB data and, when `preview` is not null, the camera's
// preview picture as a JPEG in its first directory.
bool WriteDng(const std::string& path, const QImage& upright, int orientation, const QImage* preview);
// The same with the data a camera's sensor records: one 16-bit sample per pixel behind
// a red, green and blue filter pattern (RGGB), which developing has to demosaic.
bool WriteBayerDng(const std::string& path, const QImage& upright, const QImage& preview);

// A 16-bit RGB PNG of `samples` (width x height x 3 values, top row first), written with
// libpng: interlaced (Adam7) or not, with a gAMA chunk when `gamma` > 0 and an iCCP
// chunk when `profile` is not empty.
bool WritePng16(const std::string& path, int width, int height, const std::vector<uint16_t>& samples, bool interlaced,
                double gamma, const std::string& profile);

// An 8-bit TIFF of one colour: CIE L*a*b* (`lab`: L* 0-100, a* and b* -128-127) when
// `lab` is given, else RGB `rgb` with the colour profile `profile` embedded (when not
// empty).
bool WriteTiffColour(const std::string& path, int width, int height, const int* lab, const int* rgb,
                     const std::string& profile);

// A picture 64 x 32 upright: a white square in its top-left corner, dark elsewhere.
QImage CornerPicture();

} // namespace gb::testpictures
