#pragma once
// The small picture that cameras embed in the Exif block of a JPEG file: a JPEG of its
// own (often 160 x 120) that makes a thumbnail for a fraction of the main picture's cost.
#include <QByteArray>

#include <cstdint>
#include <optional>

namespace gb {

struct EmbeddedThumbnail {
    int64_t offset = 0; // from the start of the file
    int64_t length = 0;
};

// Where the embedded thumbnail lies, read from the first bytes of a JPEG file (the
// Exif block sits before the picture data, within its first 64 KB); nullopt when the
// file has none, or the block is damaged or points outside itself.
std::optional<EmbeddedThumbnail> FindExifThumbnail(const QByteArray& head);

} // namespace gb
