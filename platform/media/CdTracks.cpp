/*
 * Converts between millisecond positions on an audio CD and MM:SS:FF and TT:MM:SS:FF texts, at 75
 * frames a second. Absolute MSF addresses include the 2-second lead-in, so 0 ms is 00:02:00. TMSF
 * times count from the start of the track, taken from `starts`, that holds the position. Parsing
 * goes through Fields and range-checks seconds and frames before converting back.
 */
#include "CdTracks.h"

#include <algorithm>
#include <cstdio>

namespace gb {
namespace {

constexpr int64_t kFramesPerSecond = 75;
constexpr int64_t kLeadIn = 2 * kFramesPerSecond; // the first track's address: 00:02:00

// A negative time counts as 0, and partial frames are dropped: 13 ms is 975 / 1000 = 0 frames.
int64_t FramesOf(int64_t ms) { return std::max<int64_t>(ms, 0) * kFramesPerSecond / 1000; }
// Rounds to the nearest millisecond: one frame is (1000 + 37) / 75 = 13 ms.
int64_t MillisecondsOf(int64_t frames) { return (frames * 1000 + kFramesPerSecond / 2) / kFramesPerSecond; }

std::string MinutesSecondsFrames(int64_t frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(frames / (60 * kFramesPerSecond)),
                  static_cast<long long>(frames / kFramesPerSecond % 60), static_cast<long long>(frames % kFramesPerSecond));
    return text;
}

// Up to `most` numbers separated by ":", each of at most three digits; the missing
// ones at the end are 0.
std::optional<std::vector<int64_t>> Fields(const std::string& text, size_t most) {
    // For example, "1:2" with `most` 3 gives 1, 2, 0. An empty text, an empty field, a fourth
    // digit or one field too many gives nullopt.
    std::vector<int64_t> fields(1, 0);
    size_t digits = 0;
    for (char c : text) {
        if (c == ':') {
            if (digits == 0 || fields.size() == most) return std::nullopt;
            fields.push_back(0);
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 3) {
            fields.back() = fields.back() * 10 + (c - '0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    fields.resize(most, 0);
    return fields;
}

} // namespace

int CdTracks::TrackAt(int64_t ms) const {
    int track = 0;
    for (size_t i = 0; i < starts.size(); ++i)
        if (i == 0 || starts[i] <= ms) track = int(i + 1);
    return track;
}

std::optional<int64_t> CdTracks::StartOf(int track) const {
    if (track < 1 || track > Count()) return std::nullopt;
    return starts[size_t(track - 1)];
}

std::optional<int64_t> CdTracks::LengthOf(int track) const {
    std::optional<int64_t> start = StartOf(track);
    if (!start) return std::nullopt;
    // The last track runs to `length`, and a negative difference is clamped to 0.
    const int64_t end = track < Count() ? starts[size_t(track)] : length;
    return std::max<int64_t>(end - *start, 0);
}

// For example, 61000 ms is 4575 frames; adding 150 for the lead-in gives 4725, shown as
// "01:03:00".
std::string CdTracks::FormatMsf(int64_t ms) const { return MinutesSecondsFrames(FramesOf(ms) + kLeadIn); }

std::string CdTracks::FormatTmsf(int64_t ms) const {
    const int track = std::max(TrackAt(ms), 1);
    const int64_t start = StartOf(track).value_or(0);
    char number[8];
    std::snprintf(number, sizeof number, "%02d:", track);
    return number + MinutesSecondsFrames(FramesOf(ms - start));
}

std::optional<int64_t> CdTracks::ParseMsf(const std::string& text) const {
    auto f = Fields(text, 3);
    if (!f || (*f)[1] > 59 || (*f)[2] >= kFramesPerSecond) return std::nullopt;
    const int64_t frames = ((*f)[0] * 60 + (*f)[1]) * kFramesPerSecond + (*f)[2];
    return MillisecondsOf(std::max<int64_t>(frames - kLeadIn, 0));
}

std::optional<int64_t> CdTracks::ParseTmsf(const std::string& text) const {
    auto f = Fields(text, 4);
    if (!f || (*f)[2] > 59 || (*f)[3] >= kFramesPerSecond) return std::nullopt;
    std::optional<int64_t> start = StartOf(int((*f)[0]));
    if (!start) return std::nullopt;
    // For example, "02:00:01:00" is the start of track 2 plus 75 frames, that is, 1000 ms.
    return *start + MillisecondsOf(((*f)[1] * 60 + (*f)[2]) * kFramesPerSecond + (*f)[3]);
}

} // namespace gb
