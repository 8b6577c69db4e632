#include "SheetOverflow.h"

#include "FormEngine.h"
#include "platform/FileIO.h"
#include "platform/FileReplace.h"
#include "platform/ProgramState.h"
#include "platform/loader/PictureLoader.h"
#include "settings/AppSettings.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace gb {
namespace {

// The companion: this header line, then per thumbnail one line
// "<file name in hexadecimal> <file time> <width> <height> <byte count>" followed by
// that many bytes of JPEG and a line end.
constexpr char kHeader[] = "Glimmerbox thumbnails 1\n";
// 32,767 thumbnails of a few kilobytes each stay far below this.
constexpr uint64_t kMaxBytes = uint64_t(512) << 20;
// A thumbnail is at most a cell; a hostile companion cannot make us decode more.
constexpr long long kMaxThumbnailPixels = 512 * 512;
constexpr int kMaxThumbnailBytes = 1 << 20;

struct Kept {
    double stamp = 0;
    QSize size;
    QByteArray jpeg;
};

struct OverflowState {
    std::unordered_map<std::string, Kept> thumbnails; // by file name
    // The file names the companion held as it was read, and whether a thumbnail was
    // kept since: the companion is written again only when it would change.
    std::unordered_set<std::string> read;
    bool changed = false;
};
OverflowState& State() { return ProgramPart<OverflowState>(); }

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

std::optional<std::string> FromHex(std::string_view hex) {
    auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out += char(high << 4 | low);
    }
    return out;
}

// The thumbnails of a companion's bytes; stops at the first record that is not whole.
std::unordered_map<std::string, Kept> Parse(std::string_view bytes) {
    std::unordered_map<std::string, Kept> found;
    if (bytes.substr(0, sizeof kHeader - 1) != kHeader) return found;
    size_t at = sizeof kHeader - 1;
    while (at < bytes.size()) {
        const size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos || end - at > 1024) break;
        const std::string line(bytes.substr(at, end - at));
        char name[1024] = {};
        double stamp = 0;
        int width = 0, height = 0, length = 0;
        if (std::sscanf(line.c_str(), "%1023s %lf %d %d %d", name, &stamp, &width, &height, &length) != 5) break;
        if (width < 1 || height < 1 || (long long)width * height > kMaxThumbnailPixels || length < 1 ||
            length > kMaxThumbnailBytes || end + 1 + size_t(length) + 1 > bytes.size() ||
            bytes[end + 1 + size_t(length)] != '\n')
            break;
        std::optional<std::string> file = FromHex(name);
        if (!file) break;
        const std::string_view jpeg = bytes.substr(end + 1, size_t(length));
        found[*file] = {stamp, QSize(width, height), QByteArray(jpeg.data(), qsizetype(jpeg.size()))};
        at = end + 1 + size_t(length) + 1;
    }
    return found;
}

bool IsOurCompanion(const std::string& file) {
    std::optional<std::string> head = ReadFileBytes(file, kMaxBytes);
    return head && head->compare(0, sizeof kHeader - 1, kHeader) == 0;
}

} // namespace

std::string SheetOverflowFile(const std::string& folder) { return folder + "/.Browse.GBX.thumbs"; }

void ForgetOverflowThumbnails() { State() = OverflowState(); }

void KeepOverflowThumbnail(const GalleryInfo& g, const QImage& thumbnail) {
    // The quality of the sheet's own encoding, so that both kinds of thumbnails look alike.
    QByteArray jpeg = EncodeJpegBytes(thumbnail, AppSettings.Quality);
    if (jpeg.isEmpty()) return;
    State().thumbnails[g.FileName] = {g.FileStamp, thumbnail.size(), std::move(jpeg)};
    State().changed = true;
}

bool HasOverflowThumbnail(const GalleryInfo& g) {
    const auto& kept = State().thumbnails;
    auto it = kept.find(g.FileName);
    return it != kept.end() && it->second.stamp == g.FileStamp;
}

QImage OverflowThumbnail(const GalleryInfo& g) {
    if (!HasOverflowThumbnail(g)) return {};
    const Kept& kept = State().thumbnails.at(g.FileName);
    QImage image = DecodeJpegBytes(kept.jpeg, kMaxThumbnailPixels);
    return image.size() == kept.size ? image : QImage();
}

void LoadOverflowThumbnails(const std::string& folder, AlbumInfo& info) {
    ForgetOverflowThumbnails();
    OverflowState& state = State();
    if (std::optional<std::string> bytes = ReadFileBytes(SheetOverflowFile(folder), kMaxBytes))
        state.thumbnails = Parse(*bytes);
    for (const auto& [name, kept] : state.thumbnails) state.read.insert(name);
    const FormEngine& engine = FormEngine::Instance();
    for (int i = 1; i <= int(info.Galleries.size()); ++i) {
        GalleryInfo& g = info.Gallery(i);
        if (g.ThumbMade || engine.HoldsCell(i, info.CellSize, info.Columns) || !HasOverflowThumbnail(g)) continue;
        const QSize size = state.thumbnails.at(g.FileName).size;
        g.ThumbMade = true;
        g.ThumbOutside = true;
        g.CellLeft = g.CellTop = 0;
        g.ThumbWidth = int16_t(size.width());
        g.ThumbHeight = int16_t(size.height());
    }
}

bool SaveOverflowThumbnails(const std::string& folder, const AlbumInfo& info) {
    OverflowState& state = State();
    std::string out = kHeader;
    std::unordered_set<std::string> written;
    for (const GalleryInfo& g : info.Galleries) {
        if (!g.ThumbMade || !g.ThumbOutside || !HasOverflowThumbnail(g) || !written.insert(g.FileName).second) continue;
        const Kept& kept = state.thumbnails.at(g.FileName);
        char numbers[128];
        std::snprintf(numbers, sizeof numbers, " %.17g %d %d %d\n", kept.stamp, kept.size.width(), kept.size.height(),
                      int(kept.jpeg.size()));
        out += Hex(g.FileName) + numbers;
        out.append(kept.jpeg.constData(), size_t(kept.jpeg.size()));
        out += '\n';
    }
    const std::string file = SheetOverflowFile(folder);
    if (!state.changed && written == state.read) return true;
    if (written.empty()) {
        // Only a companion of ours is removed; a file of that name that is not one stays.
        return !EntryNamedExists(file) || !IsOurCompanion(file) || RemoveFile(file);
    }
    if (!ReplaceFileContents(file, out, LinkPolicy::ReplaceEntry)) return false;
    state.read = std::move(written);
    state.changed = false;
    return true;
}

} // namespace gb
