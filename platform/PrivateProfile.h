#pragma once
// INI files with the semantics of the Windows private-profile functions. Section,
// key and value texts are CP932 bytes; the file name is a path of this file system.
//
// - Section and key names match without regard to ASCII letter case (double-byte
//   characters are compared as they are); blanks around names and values are ignored.
// - A value in matching double or single quotes reads without them.
// - A read copies at most bufferSize - 1 bytes of the value.
// - A write keeps comments and every other section and key; the file is created on
//   first write, lines end in CR LF, and the file is replaced as a whole, so a failed
//   write leaves the old file as it was.
// - Lines may end in CR LF, LF or a lone CR.
// - A file that exists but cannot be read (no permission, not a regular file, absurdly
//   large) reads as empty and is never written over.
#include "FileReplace.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gb {

// One INI file read once into memory: any number of reads and writes, then one Save()
// that replaces the file as a whole. The functions below are each one such batch.
class PrivateProfileFile {
public:
    // `links` says what a write does with a symbolic link at the file's path: an INI file
    // of an album folder replaces the link (a link placed there never leads a write
    // out of the folder); the user's own settings file may be a link they made.
    explicit PrivateProfileFile(const std::string& file, LinkPolicy links = LinkPolicy::Follow);
    ~PrivateProfileFile();
    PrivateProfileFile(const PrivateProfileFile&) = delete;
    PrivateProfileFile& operator=(const PrivateProfileFile&) = delete;

    const std::string& Path() const;
    // The value of the key (without its quotes), nullopt when the key is missing.
    std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
    // The names of the keys of the section, in file order.
    std::vector<std::string> Keys(std::string_view section) const;
    // As WritePrivateProfileStringA, in memory.
    void Write(std::string_view section, std::optional<std::string_view> key, std::optional<std::string_view> value);
    // Whether a write changed anything since the file was read or last saved.
    bool Changed() const;
    // Whether the file on disk is no longer the one read or last saved here (another
    // writer replaced it).
    bool Outdated() const;
    // Writes the changes (nothing when nothing changed); false when the file could not
    // be written, or exists but could not be read.
    [[nodiscard]] bool Save();

private:
    class Lines;
    std::string path_;
    LinkPolicy links_;
    std::unique_ptr<Lines> lines_;
    bool changed_ = false;
};

int32_t GetPrivateProfileIntA(std::string_view section, std::string_view key, int32_t defaultValue,
                              const std::string& file);

// A value read as the integer reading does: blanks, an optional sign, then decimal
// digits up to the first other character; larger numbers wrap around in 32 bits.
int32_t PrivateProfileInteger(std::string_view text);

std::string GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                     std::string_view defaultValue, size_t bufferSize,
                                     const std::string& file);

// key == nullopt removes the whole section; value == nullopt removes the key.
// Returns false when the file could not be written.
[[nodiscard]] bool WritePrivateProfileStringA(std::string_view section, std::optional<std::string_view> key,
                                std::optional<std::string_view> value, const std::string& file);

} // namespace gb
