#pragma once
// The tracks of an audio CD and the CD time formats. Positions are milliseconds on the
// disc's play time line, which begins where the first track begins. MSF is the
// disc address in minutes, seconds and frames (75 to a second) counted from the disc's
// lead-in, so the first track begins at 00:02:00; TMSF is a track number followed by
// minutes, seconds and frames from that track's beginning.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gb {

struct CdTracks {
    std::vector<int64_t> starts; // where each track begins, first to last
    int64_t length = 0;          // the whole disc

    int Count() const { return int(starts.size()); }
    // The track (from 1) that holds `ms`; 0 when the disc has no tracks.
    int TrackAt(int64_t ms) const;
    // The beginning and the length of track `track` (from 1); nullopt outside the disc.
    std::optional<int64_t> StartOf(int track) const;
    std::optional<int64_t> LengthOf(int track) const;

    std::string FormatMsf(int64_t ms) const;
    std::string FormatTmsf(int64_t ms) const;
    // "mm", "mm:ss" or "mm:ss:ff" (and "tt" ... "tt:mm:ss:ff"); nullopt for anything else
    // or a track that is not on the disc.
    std::optional<int64_t> ParseMsf(const std::string& text) const;
    std::optional<int64_t> ParseTmsf(const std::string& text) const;
};

} // namespace gb
