/*
 * Keeps the exact bytes of titles and file names that code page 932 would alter in a file beside
 * the album file, and puts them back after the album is read. SaveExactNames writes one hex line
 * for each text whose StoredText differs from it. RestoreExactNames applies those lines first,
 * then gives each file name that still names no entry the one fitting file of the folder. A line
 * is taken only when its decoded text still stores as the field's current value.
 */
#include "ExactNames.h"

#include "AlbumFileFormat.h"
#include "platform/Conventions.h"
#include "platform/DirectorySearch.h"
#include "platform/FileIO.h"
#include "platform/FileReplace.h"


namespace gb {
namespace {

constexpr char kHeader[] = "Glimmerbox exact names 1";
// The texts of 512 galleries with long names stay far below this.
constexpr uint64_t kMaxBytes = uint64_t(8) << 20;

// The fields whose texts are kept: of the album (number 0) its title and music, of a
// gallery (1..n) its title and file name.
enum Field : char { kTitle = 'T', kMusic = 'M', kFileName = 'F' };

// Two lowercase digits per byte, high half first, so any byte, a newline or space included, fits
// inside one line.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Accepts only an even number of lowercase digits, the form Hex writes; anything else gives no
// text and the line is ignored.
std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out += char(high << 4 | low);
    }
    return out;
}

// Number 0 selects the album's title or music, 1..n a gallery's title or file name; any other
// number or field letter, including the -1 a bad number becomes, gives null.
std::string* FieldOf(AlbumInfo& info, long number, char field) {
    if (number == 0) return field == kTitle ? &info.Title : field == kMusic ? &info.Music : nullptr;
    if (number < 1 || size_t(number) > info.Galleries.size()) return nullptr;
    GalleryInfo& g = info.Galleries[size_t(number - 1)];
    return field == kTitle ? &g.Title : field == kFileName ? &g.FileName : nullptr;
}

void AddLine(std::string& out, size_t number, char field, const std::string& text) {
    // A text that comes back whole from the album file needs no line.
    if (StoredText(text) == text) return;
    out += std::to_string(number) + " " + field + " " + Hex(text) + "\n";
}

// Takes back the exact texts of the companion that still store as what was read.
void ApplyCompanion(const std::string& folder, AlbumInfo& info) {
    std::optional<std::string> bytes = ReadFileBytes(ExactNamesFile(folder), kMaxBytes);
    if (!bytes || bytes->compare(0, sizeof kHeader - 1, kHeader) != 0) return;
    std::string_view rest(*bytes);
    size_t start = rest.find('\n');
    // Lines start after each newline, so the header is never parsed as a field; a last line
    // without a trailing newline is still read.
    while (start != std::string_view::npos && start + 1 < rest.size()) {
        size_t end = rest.find('\n', start + 1);
        std::string_view line = rest.substr(start + 1, (end == std::string_view::npos ? rest.size() : end) - start - 1);
        start = end;
        size_t first = line.find(' ');
        // A line needs one space, a single field letter, and a second space right after it.
        if (first == std::string_view::npos || first + 3 > line.size() || line[first + 2] != ' ') continue;
        long number = 0;
        for (char c : line.substr(0, first)) {
            // A non-digit, or a number already past 0x7FFF, becomes -1, which FieldOf rejects.
            if (c < '0' || c > '9' || number > 0x7FFF) {
                number = -1;
                break;
            }
            number = number * 10 + (c - '0');
        }
        std::string* field = FieldOf(info, number, line[first + 1]);
        std::optional<std::string> exact = FromHex(line.substr(first + 3));
        // The exact text replaces the field only when storing it gives the field's current value,
        // so a line for a different name is ignored.
        if (field && exact && StoredText(*exact) == *field) *field = *exact;
    }
}

// A gallery whose file name names nothing gets the one file of the folder that stores
// as its name and has its file time, when there is exactly one.
void MatchLostNames(const std::string& folder, AlbumInfo& info) {
    std::vector<DirectoryEntry> entries;
    bool listed = false;
    for (GalleryInfo& g : info.Galleries) {
        if (g.FileName.empty() || EntryNamedExists(folder + "/" + g.FileName)) continue;
        if (!listed) {
            // The folder is listed once, and only when some gallery's name misses.
            entries = FindEntries(folder + "/*", 0);
            listed = true;
        }
        const DirectoryEntry* match = nullptr;
        int matches = 0;
        for (const DirectoryEntry& e : entries) {
            if (StoredText(e.name) != g.FileName || DateFromTime(std::time_t(e.modified)) != g.FileStamp) continue;
            if (!IsRegularFile(folder + "/" + e.name)) continue;
            bool taken = false;
            // An entry that some gallery already names is not offered to another.
            for (const GalleryInfo& other : info.Galleries) taken = taken || other.FileName == e.name;
            if (taken) continue;
            match = &e;
            ++matches;
        }
        if (matches == 1) g.FileName = match->name;
    }
}

} // namespace

std::string ExactNamesFile(const std::string& folder) { return folder + "/.Browse.GBX.names"; }

bool SaveExactNames(const std::string& folder, const AlbumInfo& info) {
    std::string lines;
    AddLine(lines, 0, kTitle, info.Title);
    AddLine(lines, 0, kMusic, info.Music);
    for (size_t i = 0; i < info.Galleries.size(); ++i) {
        AddLine(lines, i + 1, kTitle, info.Galleries[i].Title);
        AddLine(lines, i + 1, kFileName, info.Galleries[i].FileName);
    }
    const std::string file = ExactNamesFile(folder);
    // Without lines the companion goes; a missing one already counts as success.
    if (lines.empty()) return !EntryNamedExists(file) || RemoveFile(file);
    return ReplaceFileContents(file, std::string(kHeader) + "\n" + lines, LinkPolicy::ReplaceEntry);
}

void RestoreExactNames(const std::string& folder, AlbumInfo& info, bool matchFiles) {
    // The companion comes first, so only names it could not restore are matched against files.
    ApplyCompanion(folder, info);
    if (matchFiles) MatchLostNames(folder, info);
}

} // namespace gb
