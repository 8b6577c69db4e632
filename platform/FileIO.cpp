/*
 * Thin POSIX wrappers for whole-file reads, renames, permission, size and time queries, plus
 * HeldFile, which keeps a regular file open behind a "/proc/self/fd" path. Whole-file writes are
 * passed to ReplaceFileContents. Readers open with O_NONBLOCK and check the file type on the
 * opened descriptor, so the file that is checked is the one that is read.
 */
#include "FileIO.h"

#include "FileReplace.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gb {

std::optional<std::string> ReadFileBytes(const std::string& path, uint64_t limit) {
    // Opening never waits: a FIFO or a device in place of a file would block open()
    // until a writer comes, and only regular files are read.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> result;
    // fstat() on the descriptor checks the file actually opened; a file larger than `limit` gives
    // nullopt without any read.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= limit) {
        std::string data(size_t(st.st_size), '\0');
        size_t done = 0;
        while (done < data.size()) {
            ssize_t n = read(fd, data.data() + done, data.size() - done);
            // End of file or a read error ends the loop; the bytes read so far are kept.
            if (n <= 0) break;
            done += size_t(n);
        }
        data.resize(done); // a file that shrank while it was read gives what was there
        result = std::move(data);
    }
    close(fd);
    return result;
}

bool WriteFileBytes(const std::string& path, std::string_view data) { return ReplaceFileContents(path, data); }

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool IsEntryName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool EntryNamedExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RenameFile(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // The fallback is used only when the flag is unsupported; any other error, such as EEXIST, is
    // final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a second name that fails when taken, then the
    // first name goes.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    return unlink(from.c_str()) == 0;
}

std::optional<int64_t> ModifiedTime(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    return int64_t(st.st_mtime);
}

bool MakeWritable(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    if (st.st_mode & S_IWUSR) return true;
    // Only the owner's write bit is added; the 07777 mask keeps the other permission bits,
    // including set-id and sticky bits.
    return chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

std::optional<uint64_t> FileSize(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    return uint64_t(st.st_size);
}

HeldFile::HeldFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return;
    }
    fd_ = fd;
    // The path names the descriptor, so it keeps reaching the opened file after a rename or a
    // replacement of its name, for as long as this object is alive.
    path_ = "/proc/self/fd/" + std::to_string(fd);
}

HeldFile::~HeldFile() {
    if (fd_ >= 0) close(fd_);
}

// The source gives up its descriptor (-1), so only one destructor closes it.
HeldFile::HeldFile(HeldFile&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
    if (this != &other) {
        // The self check keeps a self-move from closing its own descriptor.
        if (fd_ >= 0) close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

std::optional<std::string> ResourceBytes(const std::string& resourcePath) {
    QFile file(QString::fromStdString(resourcePath));
    // QFile reads Qt resource paths such as ":/x/y" as well as ordinary files.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace gb
