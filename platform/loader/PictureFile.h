#pragma once
// Opening picture files: only regular files are opened, and opening never waits (a
// named pipe or a device in an album folder is refused, not read).
#include <QFile>

#include <cstdint>
#include <memory>
#include <string>

namespace gb {

// The file opened for reading, or nullptr when it is missing, unreadable or not a
// regular file.
std::unique_ptr<QFile> OpenPictureFile(const std::string& path);

// What tells one version of a file from another: a decode made from the file is still
// good while these agree.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of a regular file; size -1 when there is none.
FileIdentity IdentityOf(const std::string& path);

} // namespace gb
