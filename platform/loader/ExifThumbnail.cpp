/*
 * Finds where a camera's embedded JPEG thumbnail lies, using only the first bytes of a JPEG file.
 * FindExifThumbnail walks the file's marker segments until it meets the Exif block. It then hands
 * that block's TIFF part to ThumbnailInTiff, which uses TiffReader to go from the header to the
 * first directory, from there to the second, and read the thumbnail's compression, offset and
 * length. Offsets inside the TIFF part become file offsets by adding where that part starts in the
 * file.
 */
#include "ExifThumbnail.h"

namespace gb {
namespace {

constexpr uint16_t kTagCompression = 0x0103;
constexpr uint16_t kTagThumbnailOffset = 0x0201;
constexpr uint16_t kTagThumbnailLength = 0x0202;
constexpr uint32_t kCompressionJpeg = 6;

// Reads the TIFF structure inside an Exif block, every offset checked against it.
class TiffReader {
public:
    TiffReader(const char* data, int64_t size) : data_(reinterpret_cast<const uint8_t*>(data)), size_(size) {}

    bool ReadHeader() {
        if (size_ < 8) return false;
        if (data_[0] == 'I' && data_[1] == 'I') little_ = true;
        else if (data_[0] == 'M' && data_[1] == 'M') little_ = false;
        else return false;
        return U16(2) == 42;
    }
    // True when `bytes` bytes from `at` lie inside the block. Every read of an offset taken from
    // the file is guarded by it.
    bool Has(int64_t at, int64_t bytes) const { return at >= 0 && bytes >= 0 && at + bytes <= size_; }
    uint16_t U16(int64_t at) const {
        return little_ ? uint16_t(data_[at] | data_[at + 1] << 8) : uint16_t(data_[at] << 8 | data_[at + 1]);
    }
    uint32_t U32(int64_t at) const {
        return little_ ? uint32_t(U16(at)) | uint32_t(U16(at + 2)) << 16 : uint32_t(U16(at)) << 16 | U16(at + 2);
    }
    // A SHORT or LONG value of an entry.
    uint32_t Value(int64_t entry) const { return U16(entry + 2) == 3 ? U16(entry + 8) : U32(entry + 8); }

private:
    const uint8_t* data_;
    int64_t size_;
    bool little_ = true;
};

std::optional<EmbeddedThumbnail> ThumbnailInTiff(const char* tiff, int64_t size, int64_t tiffInFile) {
    TiffReader reader(tiff, size);
    if (!reader.ReadHeader()) return std::nullopt;
    // The first directory is only counted, not read: its entries are skipped to reach the link to
    // the next directory, which holds the thumbnail's tags.
    const int64_t ifd0 = reader.U32(4);
    if (!reader.Has(ifd0, 2)) return std::nullopt;
    const int64_t entries0 = reader.U16(ifd0);
    const int64_t next = ifd0 + 2 + entries0 * 12;
    if (!reader.Has(next, 4)) return std::nullopt;
    const int64_t ifd1 = reader.U32(next);
    // A link of 0 means there is no second directory, so there is no thumbnail.
    if (ifd1 == 0 || !reader.Has(ifd1, 2)) return std::nullopt;
    const int64_t entries1 = reader.U16(ifd1);
    if (!reader.Has(ifd1 + 2, entries1 * 12)) return std::nullopt;
    // When the directory has no compression entry, JPEG is assumed.
    uint32_t compression = kCompressionJpeg, offset = 0, length = 0;
    for (int64_t i = 0; i < entries1; ++i) {
        const int64_t entry = ifd1 + 2 + i * 12;
        switch (reader.U16(entry)) {
        case kTagCompression: compression = reader.Value(entry); break;
        case kTagThumbnailOffset: offset = reader.Value(entry); break;
        case kTagThumbnailLength: length = reader.Value(entry); break;
        default: break;
        }
    }
    // The thumbnail must lie wholly inside the Exif block, and a length below 4 is refused.
    if (compression != kCompressionJpeg || offset == 0 || length < 4 || !reader.Has(offset, length))
        return std::nullopt;
    return EmbeddedThumbnail{tiffInFile + offset, length};
}

} // namespace

std::optional<EmbeddedThumbnail> FindExifThumbnail(const QByteArray& head) {
    const auto byte = [&](int64_t at) { return uint8_t(head[qsizetype(at)]); };
    const int64_t size = head.size();
    if (size < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return std::nullopt;
    int64_t at = 2;
    while (at + 4 <= size) {
        if (byte(at) != 0xFF) return std::nullopt;
        const uint8_t marker = byte(at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // The picture data starts: no Exif block came before it.
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;
        // The big-endian length counts its own two bytes, so a length of 16 gives a 14-byte body
        // that starts after the 4 bytes of marker and length.
        const int64_t length = int64_t(byte(at + 2)) << 8 | byte(at + 3);
        if (length < 2) return std::nullopt;
        const int64_t body = at + 4, bodySize = length - 2;
        // The block must lie wholly in `head`. Otherwise `at` moves past the end and the loop ends
        // with nullopt.
        if (marker == 0xE1 && body + bodySize <= size && bodySize > 6 &&
            head.mid(qsizetype(body), 6) == QByteArray("Exif\0\0", 6))
            return ThumbnailInTiff(head.constData() + body + 6, bodySize - 6, body + 6);
        at = body + bodySize;
    }
    return std::nullopt;
}

} // namespace gb
