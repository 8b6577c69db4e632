/*
 * Encodes and decodes the album file byte by byte. The Put helpers append fixed-width
 * little-endian values and texts prefixed by a count in code page 932. EncodeAlbumFile joins the
 * signature, AlbumInfo, the sheet bytes and AlbumExtra in that order. AlbumReader walks the same
 * layout with the cursor `at_`, which each primitive read moves only after its bounds check
 * passes. The read order must mirror the write order field for field, since nothing in the stream
 * names its fields.
 */
#include "AlbumFileFormat.h"

#include "platform/Conventions.h"
#include "platform/Cp932.h"

#include <cstring>

namespace gb {
namespace {

// The smallest encoded gallery: two empty texts and 24 bytes of numbers.
constexpr size_t kMinGallerySize = 2 + 2 + 24;

template <class T>
void Put(std::string& out, T value) {
    // Copies the object representation, so a double goes out as its 8 raw bytes and an int16_t as
    // 2.
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T)); // the platform is little-endian, as the file
    out.append(bytes, sizeof(T));
}

// A flag takes two bytes, the value FlagOf gives; the reader turns it back with BoolOf.
void PutFlag(std::string& out, bool v) { Put<int16_t>(out, FlagOf(v)); }

// A text longer than a 16-bit count can say is cut, never at half a character.
void PutText(std::string& out, const std::string& utf8) {
    std::string bytes = Cp932(utf8);
    // Cp932Prefix keeps at most 65535 bytes, the largest 16-bit count, so the count written next
    // matches the bytes appended.
    std::string_view cut = Cp932Prefix(bytes, 0xFFFF);
    Put<uint16_t>(out, uint16_t(cut.size()));
    out.append(cut);
}

} // namespace

// Uses the same conversion and cut as PutText, then converts back to UTF-8; comparing the result
// with the input tells whether a text survives the file unchanged.
std::string StoredText(const std::string& utf8) {
    std::string bytes = Cp932(utf8);
    return Utf8(Cp932Prefix(bytes, 0xFFFF));
}

namespace {

void PutGallery(std::string& out, const GalleryInfo& g) {
    PutText(out, g.Title);
    PutText(out, g.FileName);
    Put(out, g.Width);
    Put(out, g.Height);
    Put(out, g.FileStamp);
    PutFlag(out, g.ThumbMade);
    Put(out, g.CellLeft);
    Put(out, g.CellTop);
    Put(out, g.ThumbWidth);
    Put(out, g.ThumbHeight);
    PutFlag(out, g.Selected);
}

} // namespace

const std::string& AlbumSignature() {
    static const std::string signature = Cp932("Glimmerbox 標準ﾌｫｰﾏｯﾄ");
    return signature;
}

void EncodeAlbumInfo(const AlbumInfo& a, std::string& out) {
    PutFlag(out, a.Stored);
    PutText(out, a.Title);
    PutText(out, a.Folder);
    Put(out, a.Stamp);
    if (a.Galleries.empty()) {
        Put<int16_t>(out, 0);
    } else {
        // A non-empty list is marker 1, the element count, then 1, the value the reader reads as
        // lowerBound; an empty list is marker 0 alone.
        Put<int16_t>(out, 1);
        Put<int32_t>(out, int32_t(a.Galleries.size()));
        Put<int32_t>(out, 1);
        for (const GalleryInfo& g : a.Galleries) PutGallery(out, g);
    }
    Put(out, a.GalleryCount);
    Put(out, a.CurrentGallery);
    Put(out, a.Zoom);
    Put(out, a.SheetLength);
    Put(out, a.CellSize);
    Put(out, a.Columns);
    PutFlag(out, a.SheetChanged);
    Put(out, a.Effect);
    Put(out, a.Interval);
    PutFlag(out, a.SoundEffects);
    PutText(out, a.Music);
}

void EncodeAlbumExtra(const AlbumExtra& e, std::string& out) {
    Put(out, e.LiveFilter);
    PutFlag(out, e.StampRange);
    Put(out, e.StampEnd);
    PutFlag(out, e.ShowTitle);
    Put(out, e.PencilSize);
    Put(out, e.PencilColor);
}

std::string EncodeAlbumFile(const AlbumInfo& info, std::string_view sheet, const AlbumExtra& extra) {
    std::string out = AlbumSignature();
    EncodeAlbumInfo(info, out);
    // The sheet goes in raw with no length of its own; the reader takes its length from
    // SheetLength in the record, so the two must agree.
    out.append(sheet);
    EncodeAlbumExtra(extra, out);
    return out;
}

bool AlbumReader::Skip(size_t count) {
    if (count > Remaining()) return false;
    at_ += count;
    return true;
}

std::optional<std::string_view> AlbumReader::ReadBytes(size_t count) {
    if (count > Remaining()) return std::nullopt;
    std::string_view part = bytes_.substr(at_, count);
    at_ += count;
    return part;
}

bool AlbumReader::Int16(int16_t& v) {
    if (Remaining() < 2) return false;
    std::memcpy(&v, bytes_.data() + at_, 2);
    at_ += 2;
    return true;
}

bool AlbumReader::Int32(int32_t& v) {
    if (Remaining() < 4) return false;
    std::memcpy(&v, bytes_.data() + at_, 4);
    at_ += 4;
    return true;
}

bool AlbumReader::Double(double& v) {
    if (Remaining() < 8) return false;
    std::memcpy(&v, bytes_.data() + at_, 8);
    at_ += 8;
    return true;
}

bool AlbumReader::Flag(bool& v) {
    int16_t raw = 0;
    if (!Int16(raw)) return false;
    v = BoolOf(raw);
    return true;
}

bool AlbumReader::Text(std::string& v) {
    int16_t raw = 0;
    if (!Int16(raw)) return false;
    // The count is read signed but taken as unsigned, so lengths from 32768 to 65535 stay valid;
    // ReadBytes refuses a length beyond the bytes left.
    std::optional<std::string_view> bytes = ReadBytes(uint16_t(raw));
    if (!bytes) return false;
    v = Utf8(*bytes);
    return true;
}

bool AlbumReader::Gallery(GalleryInfo& g) {
    return Text(g.Title) && Text(g.FileName) && Int16(g.Width) && Int16(g.Height) && Double(g.FileStamp) &&
           Flag(g.ThumbMade) && Int16(g.CellLeft) && Int16(g.CellTop) && Int16(g.ThumbWidth) &&
           Int16(g.ThumbHeight) && Flag(g.Selected);
}

std::optional<AlbumInfo> AlbumReader::ReadAlbumInfo() {
    AlbumInfo a;
    int16_t dimensions = 0;
    if (!Flag(a.Stored) || !Text(a.Title) || !Text(a.Folder) || !Double(a.Stamp) || !Int16(dimensions))
        return std::nullopt;
    if (dimensions == 1) {
        int32_t count = 0, lowerBound = 0;
        if (!Int32(count) || !Int32(lowerBound)) return std::nullopt;
        // The list cannot hold more galleries than the remaining bytes can encode.
        if (count < 0 || size_t(count) > Remaining() / kMinGallerySize) return std::nullopt;
        // With 280 bytes left, at most 280 / 28 = 10 galleries pass the check above, so this
        // resize never asks for more entries than the file could describe.
        a.Galleries.resize(size_t(count));
        for (GalleryInfo& g : a.Galleries)
            if (!Gallery(g)) return std::nullopt;
    } else if (dimensions != 0) {
        // Any marker other than 0 or 1 makes the record unreadable.
        return std::nullopt;
    }
    if (!Int16(a.GalleryCount) || !Int16(a.CurrentGallery) || !Int16(a.Zoom) || !Int32(a.SheetLength) ||
        !Int16(a.CellSize) || !Int32(a.Columns) || !Flag(a.SheetChanged) || !Int16(a.Effect) ||
        !Int16(a.Interval) || !Flag(a.SoundEffects) || !Text(a.Music))
        return std::nullopt;
    return a;
}

AlbumExtra AlbumReader::ReadAlbumExtra() {
    AlbumExtra e;
    int16_t raw = 0;
    if (!Int16(e.LiveFilter)) return e;
    if (!Int16(raw)) return e;
    e.StampRange = BoolOf(raw);
    if (!Double(e.StampEnd)) return e;
    if (!Int16(raw)) return e;
    e.ShowTitle = BoolOf(raw);
    // The pencil values are single bytes, read only when present, so a file ending before them
    // keeps the defaults of 0.
    if (Remaining() >= 1) e.PencilSize = uint8_t(bytes_[at_++]);
    if (Remaining() >= 1) e.PencilColor = uint8_t(bytes_[at_++]);
    return e;
}

} // namespace gb
