#include "ClassProfiler.h"

#include "platform/Cp932.h"
#include "platform/PrivateProfile.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

namespace gb {

namespace {

// The platform reads values into a buffer of 255 bytes: 254 bytes of text and a zero.
constexpr size_t kBuffer = 255;
constexpr int32_t kMaxListCount = 0x7FFF;

// A value as the platform's string read delivers it: the default (trimmed) when the
// key is missing, at most kBuffer - 1 bytes.
std::string Cut(std::string_view value) { return std::string(value.substr(0, std::min(value.size(), kBuffer - 1))); }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A canonical count: digits only (an optional "+"), within 0..kMaxListCount.
std::optional<int32_t> CountOf(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.size() > 5) return std::nullopt;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kMaxListCount) return std::nullopt;
    return value;
}

} // namespace

// The file as one instance knows it; changes it holds are written when the last copy
// of the profiler lets go.
struct ClassProfiler::Batch {
    Batch(const std::string& path, LinkPolicy links) : file(path, links) {}
    // Held writes reach the file when the last copy lets go; a caller that must know
    // whether they did calls Flush first (a failure here has no one left to tell).
    ~Batch() { (void)file.Save(); }
    PrivateProfileFile file;
};

PrivateProfileFile& ClassProfiler::File() const {
    const bool otherFile = batch_ && batch_->file.Path() != ProfilePath;
    const bool replaced = batch_ && !otherFile && !batch_->file.Changed() && batch_->file.Outdated();
    if (!batch_ || otherFile || replaced) {
        if (batch_ && !batch_->file.Save()) failed_ = true;
        batch_ = std::make_shared<Batch>(ProfilePath, Links);
    }
    return batch_->file;
}

void ClassProfiler::Written() const {
    if (!holding_ && !batch_->file.Save()) failed_ = true;
}

void ClassProfiler::HoldWrites() const { holding_ = true; }

bool ClassProfiler::Flush() const {
    if (!batch_ || batch_->file.Save()) return true;
    failed_ = true;
    return false;
}

int32_t ClassProfiler::ReadProfileNums(const std::string& section, const std::string& key,
                                       int32_t defaultValue) const {
    std::optional<std::string_view> value = File().Value(Cp932(section), Cp932(key));
    if (!value) return defaultValue;
    // The platform reads a number through a buffer of 30 bytes.
    std::string_view text = value->substr(0, std::min<size_t>(value->size(), 29));
    return text.empty() ? defaultValue : PrivateProfileInteger(text);
}

std::string ClassProfiler::ReadProfileChars(const std::string& section, const std::string& key,
                                            const std::string& defaultValue) const {
    std::optional<std::string_view> value = File().Value(Cp932(section), Cp932(key));
    std::string fallback = Cp932(defaultValue);
    std::string raw = Cut(value ? *value : TrimBlanks(fallback));
    // A cut through a double-byte character leaves half of it; that half is dropped.
    return Utf8(Cp932Prefix(raw, raw.size()));
}

bool ClassProfiler::ReadProfileBool(const std::string& section, const std::string& key, bool defaultValue) const {
    std::optional<std::string_view> value = File().Value(Cp932(section), Cp932(key));
    std::string raw = value ? Cut(*value) : std::string(defaultValue ? "YES" : "NO");
    return strcasecmp(raw.c_str(), "YES") == 0;
}

std::vector<std::string> ClassProfiler::ReadProfileKeys(const std::string& section) const {
    std::vector<std::string> keys;
    for (const std::string& key : File().Keys(Cp932(section))) keys.push_back(Utf8(key));
    return keys;
}

std::optional<int32_t> ClassProfiler::ReadProfileCount(const std::string& section, const std::string& key) const {
    std::optional<std::string_view> value = File().Value(Cp932(section), Cp932(key));
    return value ? CountOf(*value) : std::nullopt;
}

int32_t ClassProfiler::ReadProfileListCount(const std::string& section, const std::string& countKey) const {
    std::optional<int32_t> count = ReadProfileCount(section, countKey);
    int32_t highest = 0;
    for (const std::string& key : ReadProfileKeys(section)) {
        // Only the keys the list reads ("1", "2" ...; not "01") back an entry.
        std::optional<int32_t> number = CountOf(key);
        if (!number || std::to_string(*number) != key) continue;
        if (*number > highest && (!count || *number <= *count)) highest = *number;
    }
    return highest;
}

void ClassProfiler::WriteProfile(const std::string& section, const std::string& key, bool value) const {
    WriteProfile(section, key, std::string(value ? "YES" : "NO"));
}

void ClassProfiler::WriteProfile(const std::string& section, const std::string& key, const std::string& value) const {
    std::string s = Cp932(section), k = Cp932(key), v = Cp932(value);
    File().Write(s, std::string_view(k), std::string_view(v));
    Written();
}

void ClassProfiler::ClearProfileSection(const std::string& section) const {
    File().Write(Cp932(section), std::nullopt, std::nullopt);
    Written();
}

void ClassProfiler::ClearProfileKey(const std::string& section, const std::string& key) const {
    std::string k = Cp932(key);
    File().Write(Cp932(section), std::string_view(k), std::nullopt);
    Written();
}

std::string ClassProfiler::NumberText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

} // namespace gb
