#include "FileReplace.h"

#include "FileIO.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gb {
namespace {

struct FaultSetting {
    std::mutex lock;
    WriteFault fault = WriteFault::None;
    std::string prefix;
    int pass = 0;
    int fail = -1; // failed writes left; -1: every one
};

FaultSetting& Fault() {
    static FaultSetting setting;
    return setting;
}

bool WriteAll(int fd, const char* p, size_t left) {
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= size_t(n);
    }
    return true;
}

// A new file is written under a hidden name that carries this marker, which no person
// types: ".<name>.glimmerbox-new-XXXXXX". Only names of that form are ever cleaned up,
// so a user's own "Browse.GBX.backup" or "Browse.GBX.123456" is never taken for ours.
constexpr std::string_view kNewFileMarker = ".glimmerbox-new-";
constexpr size_t kSuffixLength = 6; // the characters mkstemp() puts in place of "XXXXXX"
// Room the marker and the leading dot take; the name part is cut to fit NAME_MAX.
constexpr size_t kMaxNamePart = 255 - 1 - kNewFileMarker.size() - kSuffixLength;

// The characters mkstemp() puts in place of "XXXXXX".
bool IsTemporarySuffix(std::string_view s) {
    if (s.size() != kSuffixLength) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// The mkstemp() template of the new file that replaces `target`, in the same folder.
std::string NewFileTemplate(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.size() > kMaxNamePart) {
        size_t cut = kMaxNamePart;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut; // whole UTF-8 characters
        name.resize(cut);
    }
    return folder + "." + name + std::string(kNewFileMarker) + std::string(kSuffixLength, 'X');
}

} // namespace

void SetWriteFault(WriteFault fault, const std::string& pathPrefix, int passFirst, int failCount) {
    FaultSetting& s = Fault();
    std::lock_guard<std::mutex> hold(s.lock);
    s.fault = fault;
    s.prefix = pathPrefix;
    s.pass = passFirst;
    s.fail = failCount;
}

WriteFault WriteFaultFor(const std::string& path) {
    FaultSetting& s = Fault();
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.fault == WriteFault::None || path.compare(0, s.prefix.size(), s.prefix) != 0) return WriteFault::None;
    if (s.pass > 0) {
        --s.pass;
        return WriteFault::None;
    }
    const WriteFault fault = s.fault;
    if (s.fail > 0 && --s.fail == 0) s.fault = WriteFault::None;
    return fault;
}

namespace {

// Writes the new contents into the open new file; false (with errno) on failure.
using ContentWriter = std::function<bool(int fd, WriteFault fault)>;

bool ReplaceWith(const std::string& path, LinkPolicy links, const ContentWriter& writeContents,
                 bool mayReplace = true) {
    std::string target = path;
    char resolved[PATH_MAX];
    if (links == LinkPolicy::Follow && realpath(path.c_str(), resolved)) target = resolved;

    const WriteFault fault = WriteFaultFor(target);
    if (fault == WriteFault::ReadOnly) {
        errno = EROFS;
        return false;
    }

    struct stat old {};
    bool existed = (links == LinkPolicy::Follow ? stat(target.c_str(), &old) : lstat(target.c_str(), &old)) == 0;
    if (existed && !mayReplace) {
        errno = EEXIST;
        return false;
    }
    // A link that is replaced rather than followed counts as no file: the new file
    // gets the usual permissions and the link's target is never looked at.
    if (existed && S_ISLNK(old.st_mode)) existed = false;
    // A file without any write permission is read-only, also for the superuser.
    else if (existed && (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0))
        return false;

    std::string temporary = NewFileTemplate(target);
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    flock(fd, LOCK_EX); // held until the file has its name, see CleanStaleReplacements

    bool ok = writeContents(fd, fault);
    if (ok) {
        mode_t mode;
        if (existed) {
            mode = old.st_mode & 07777;
        } else {
            mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        ok = fchmod(fd, mode) == 0 && fsync(fd) == 0;
        if (ok && fault == WriteFault::IoError) {
            errno = EIO;
            ok = false;
        }
    }
    if (ok) ok = mayReplace ? rename(temporary.c_str(), target.c_str()) == 0 : RenameWithoutReplacing(temporary, target);
    if (!ok) {
        const int error = errno;
        unlink(temporary.c_str());
        errno = error;
    }
    if (close(fd) != 0 && ok) ok = false;
    return ok;
}

// Writes `data`; a full disk (the test seam) stops it halfway.
ContentWriter DataWriter(std::string_view data) {
    return [data](int fd, WriteFault fault) {
        if (fault == WriteFault::DiskFull) {
            WriteAll(fd, data.data(), data.size() / 2);
            errno = ENOSPC;
            return false;
        }
        return WriteAll(fd, data.data(), data.size());
    };
}

} // namespace

bool ReplaceFileContents(const std::string& path, std::string_view data, LinkPolicy links) {
    return ReplaceWith(path, links, DataWriter(data));
}

bool CreateFileWithContents(const std::string& path, std::string_view data) {
    return ReplaceWith(path, LinkPolicy::ReplaceEntry, DataWriter(data), false);
}

bool ReplaceFileWithCopy(const std::string& path, const std::string& source, LinkPolicy links,
                         const CopyProgress& progress) {
    int in = open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return false;
    }
    constexpr long long kReportEvery = 1024 * 1024;
    const bool ok = ReplaceWith(path, links, [in, &st, &progress](int fd, WriteFault fault) {
        char buffer[64 * 1024];
        long long copied = 0;
        for (;;) {
            ssize_t n = read(in, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n > 0 && fault == WriteFault::DiskFull && copied + n > st.st_size / 2) {
                errno = ENOSPC;
                return false;
            }
            if (n > 0 && !WriteAll(fd, buffer, size_t(n))) return false;
            const bool reported = n == 0 || (copied + n) / kReportEvery != copied / kReportEvery;
            copied += n;
            if (progress && reported && !progress(copied, std::max<long long>(st.st_size, copied))) {
                errno = ECANCELED;
                return false;
            }
            if (n == 0) return true;
        }
    });
    close(in);
    return ok;
}

CopyResult CopyFileWhole(const std::string& source, const std::string& path, const CopyProgress& progress) {
    struct stat from {}, to {};
    if (stat(source.c_str(), &from) == 0 && stat(path.c_str(), &to) == 0 && from.st_dev == to.st_dev &&
        from.st_ino == to.st_ino)
        return CopyResult::Copied;
    errno = 0;
    if (ReplaceFileWithCopy(path, source, LinkPolicy::ReplaceEntry, progress)) return CopyResult::Copied;
    return errno == ECANCELED ? CopyResult::Stopped : CopyResult::Failed;
}

bool IsNewFileName(std::string_view name) {
    if (name.size() < 1 + kNewFileMarker.size() + kSuffixLength || name[0] != '.') return false;
    const size_t marker = name.size() - kSuffixLength - kNewFileMarker.size();
    return name.substr(marker, kNewFileMarker.size()) == kNewFileMarker &&
           IsTemporarySuffix(name.substr(name.size() - kSuffixLength));
}

int CleanStaleReplacements(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (dirent* d = readdir(dir)) {
        const std::string entry = d->d_name;
        if (!IsNewFileName(entry)) continue;
        const std::string full = folder + "/" + entry;
        struct stat st {};
        if (lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) continue;
        int fd = open(full.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // A writer holds its new file locked until it is renamed; only a file nobody
        // holds, and that is still the one looked at, is removed.
        struct stat held {};
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && held.st_ino == st.st_ino &&
            held.st_dev == st.st_dev && unlink(full.c_str()) == 0)
            ++removed;
        close(fd);
    }
    closedir(dir);
    return removed;
}

} // namespace gb
