#pragma once
// Access to one INI-format file (the settings, the plug-in list, Internet shortcuts).
// Texts are UTF-8 here and CP932 in the file. Operations report no errors.
//
// An instance reads the file once and reads it again only when another writer has
// replaced it. Each write replaces the file at once, unless the instance holds its
// writes (HoldWrites): they then reach the file together, replacing it once, as a
// whole, when the last copy of the instance is released (or at Flush). So a settings
// file written in one batch is never left half written, with a section removed and
// not yet written again, and a long list costs one write, not one per key.
#include "platform/FileReplace.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace gb {

class PrivateProfileFile;

class ClassProfiler {
public:
    std::string ProfilePath;
    // What a write does with a symbolic link at ProfilePath (see LinkPolicy): a file
    // in an album folder is written in place of a link, never through it.
    LinkPolicy Links = LinkPolicy::Follow;

    int32_t ReadProfileNums(const std::string& section, const std::string& key, int32_t defaultValue) const;
    // The value, cut to its first 254 bytes in the file; the default when the key is missing.
    std::string ReadProfileChars(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const;
    // "YES" (any letter case) is true, "NO" false, anything else false.
    bool ReadProfileBool(const std::string& section, const std::string& key, bool defaultValue) const;

    void WriteProfile(const std::string& section, const std::string& key, bool value) const;
    void WriteProfile(const std::string& section, const std::string& key, const std::string& value) const;
    void WriteProfile(const std::string& section, const std::string& key, const char* value) const {
        WriteProfile(section, key, std::string(value));
    }
    template <class Number, std::enable_if_t<std::is_arithmetic_v<Number> && !std::is_same_v<Number, bool>, int> = 0>
    void WriteProfile(const std::string& section, const std::string& key, Number value) const {
        if constexpr (std::is_integral_v<Number>) WriteProfile(section, key, std::to_string(static_cast<long long>(value)));
        else WriteProfile(section, key, NumberText(double(value)));
    }

    void ClearProfileSection(const std::string& section) const;
    void ClearProfileKey(const std::string& section, const std::string& key) const;

    // The names of the keys of a section, in file order.
    std::vector<std::string> ReadProfileKeys(const std::string& section) const;
    // A count as a list's count must be written: decimal digits with an optional "+",
    // 0 to 32767. nullopt when the key is missing or holds anything else (junk, a
    // negative number, a number a 16-bit count cannot hold).
    std::optional<int32_t> ReadProfileCount(const std::string& section, const std::string& key) const;
    // The length of a list stored as `countKey` = n and the keys "1" to "n" in the same
    // section: the count, cut to the highest numbered key present (a count the entries
    // do not back is ignored); when the count cannot be read, the highest numbered key
    // present, so that a damaged count never empties a list that has entries.
    int32_t ReadProfileListCount(const std::string& section, const std::string& countKey) const;

    // From now on the writes of this instance are collected (see above).
    void HoldWrites() const;
    // Writes the changes made so far; false when the file could not be written.
    [[nodiscard]] bool Flush() const;
    // True once a write of this instance did not reach the file (operations report no
    // errors of their own; a caller that must know asks here).
    bool WriteFailed() const { return failed_; }

private:
    PrivateProfileFile& File() const;
    static std::string NumberText(double value);
    void Written() const;
    struct Batch;
    mutable std::shared_ptr<Batch> batch_;
    mutable bool holding_ = false;
    mutable bool failed_ = false;
};

} // namespace gb
