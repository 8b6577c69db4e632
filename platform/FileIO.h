#pragma once
// Whole-file reads and writes and small file operations.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gb {

// The file's bytes; nullopt when it cannot be read, is larger than `limit` or is no
// regular file (a FIFO or a device is never opened in a way that could block).
std::optional<std::string> ReadFileBytes(const std::string& path, uint64_t limit = uint64_t(1) << 31);
// Writes the file as a whole (see ReplaceFileContents).
[[nodiscard]] bool WriteFileBytes(const std::string& path, std::string_view data);
[[nodiscard]] bool RemoveFile(const std::string& path);
// Whether `name` names an entry of a folder and nothing else: not empty, not "." or "..",
// no "/" and no NUL (so it can never reach outside the folder it is joined to).
bool IsEntryName(std::string_view name);
// True when `path` names a regular file (a link to one counts); FIFOs, devices and
// folders are not.
bool IsRegularFile(const std::string& path);
// True when the directory entry exists exactly as spelled (no pattern, no other letter
// case); a link counts as itself, one that points nowhere too.
bool EntryNamedExists(const std::string& path);
[[nodiscard]] bool RenameFile(const std::string& from, const std::string& to);
// Renames `from` to `to` only when no entry `to` exists (an existing one is never
// replaced, also by another process at the same moment).
[[nodiscard]] bool RenameWithoutReplacing(const std::string& from, const std::string& to);
// Seconds since 1970 of the last modification; nullopt when the entry is missing.
std::optional<int64_t> ModifiedTime(const std::string& path);
// Gives the file back its owner's write permission (the platform's "normal" attributes).
[[nodiscard]] bool MakeWritable(const std::string& path);
std::optional<uint64_t> FileSize(const std::string& path);
// A regular file opened for reading and held open, with a path that reaches exactly it
// ("/proc/self/fd/N"): for readers that take a path as text (Qt, plug-ins, which get
// paths in code page 932) when the file's own name cannot pass through them (bytes
// that are not UTF-8, characters code page 932 lacks). Opening never blocks; a file
// that cannot be opened, or is no regular file, gives an empty object.
class HeldFile {
public:
    HeldFile() = default;
    explicit HeldFile(const std::string& path);
    ~HeldFile();
    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&& other) noexcept;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    // The open descriptor (for interfaces that take one), -1 when empty.
    int Descriptor() const { return fd_; }

private:
    int fd_ = -1;
    std::string path_;
};

// The bytes of a resource built into the program (a Qt resource path such as ":/x/y").
std::optional<std::string> ResourceBytes(const std::string& resourcePath);

} // namespace gb
