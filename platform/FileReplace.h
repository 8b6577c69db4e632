#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace gb {

// What a write does with a symbolic link at the path it replaces.
enum class LinkPolicy {
    Follow,       // the file the link points to is replaced (the settings file a user linked)
    ReplaceEntry, // the link itself is replaced by the new file; its target stays untouched
};

// Replaces the file at `path` by `data` as a whole: the new contents go to a new file
// in the same folder, are flushed, and are renamed over the old file, so a failure at
// any point leaves the old file whole. A read-only file (no write bit at all, or none
// for this user) is refused (false), as is a folder that cannot be written.
// A new file gets the usual permissions, an existing one keeps its own.
// While it is written the new file is hidden, named with a marker no person types
// (".<name>.glimmerbox-new-XXXXXX", see IsNewFileName) and locked, so that a clean-up
// of files left by a crash (CleanStaleReplacements) never takes one still being
// written, nor any file of the user's.
[[nodiscard]] bool ReplaceFileContents(const std::string& path, std::string_view data, LinkPolicy links = LinkPolicy::Follow);

// Writes a new file at `path` as ReplaceFileContents does, but never in place of an
// entry that exists, also one made by another process at the same moment (false,
// errno EEXIST).
[[nodiscard]] bool CreateFileWithContents(const std::string& path, std::string_view data);

// Told, every megabyte and at the end, how many bytes of how many a copy has written;
// answering false stops it.
using CopyProgress = std::function<bool(int64_t done, int64_t total)>;

// The same with the contents of the file `source`, copied without holding them in
// memory. False when `source` is no regular file or cannot be read, and (errno
// ECANCELED) when `progress` stopped the copy: the old file then stays whole too.
[[nodiscard]] bool ReplaceFileWithCopy(const std::string& path, const std::string& source, LinkPolicy links = LinkPolicy::Follow,
                         const CopyProgress& progress = {});

// How a copy of a file ended.
enum class CopyResult { Copied, Failed, Stopped };

// Copies the file `source` to `path` as ReplaceFileWithCopy does: the copy arrives
// whole or not at all, and a symbolic link at `path` is replaced, not followed. A file
// copied onto itself is left as it is (Copied). Stopped when `progress` stopped it.
[[nodiscard]] CopyResult CopyFileWhole(const std::string& source, const std::string& path, const CopyProgress& progress = {});

// Whether `name` is the name of a new file a write in progress gives (above).
bool IsNewFileName(std::string_view name);

// Removes the new files that writes into `folder` left behind when the program was
// killed before it could rename them: regular files of this user, named as only a
// write of ours names them, that no writer holds. Nothing else is looked at, whatever
// its name. Returns how many were removed.
int CleanStaleReplacements(const std::string& folder);

// A test seam: writes of the platform's file layer (ReplaceFileContents, and the new
// temporary files of CreateTempFile) to paths that begin with `pathPrefix` fail as the
// fault would make them fail: ReadOnly before anything is written, DiskFull halfway
// through the data, IoError when the data is flushed. The first `passFirst` of those
// writes still succeed, so that a test can stop the program's writes at any moment,
// as a crash would; after `failCount` failed writes (-1: never) the fault passes, as a
// disk that got room again. WriteFault::None ends it.
enum class WriteFault { None, ReadOnly, DiskFull, IoError };
void SetWriteFault(WriteFault fault, const std::string& pathPrefix = "", int passFirst = 0, int failCount = -1);

// Sets a write fault for the lifetime of this object.
class ScopedWriteFault {
public:
    explicit ScopedWriteFault(WriteFault fault, const std::string& pathPrefix = "", int passFirst = 0,
                              int failCount = -1) {
        SetWriteFault(fault, pathPrefix, passFirst, failCount);
    }
    ~ScopedWriteFault() { SetWriteFault(WriteFault::None); }
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

// The fault that applies to a write of `path` that begins now (None for every path
// outside tests); each call counts as one write.
WriteFault WriteFaultFor(const std::string& path);

} // namespace gb
