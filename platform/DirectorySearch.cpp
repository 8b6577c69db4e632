/*
 * Lists the entries of one folder whose names match a wild-card pattern, gives each the platform's
 * attribute bits taken from stat(), and creates empty temporary files with unique numbered names.
 * FindEntries splits the path into a folder and a last component. It tries that component as an
 * exact name first, and otherwise reads the folder, passing each name through MatchesPattern, then
 * Describe, then Wanted. CreateTempFile asks the write-fault seam before it creates anything and
 * records each file it makes with RecordTemporaryFile.
 */
#include "DirectorySearch.h"

#include "Clock.h"
#include "FileReplace.h"
#include "TemporaryFiles.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gb {
namespace {

bool HasWildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

bool Describe(const std::string& folder, const std::string& name, DirectoryEntry& entry) {
    // An empty folder means the current directory, and the root is not doubled: folder "/" with
    // "a" gives "/a", not "//a".
    std::string full = folder.empty() ? name : (folder == "/" ? "/" + name : folder + "/" + name);
    struct stat st {};
    // stat() follows links; when that fails, as for a link that points nowhere, lstat() describes
    // the link itself, so such an entry is still listed.
    if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) return false;
    entry.name = name;
    entry.attributes = 0;
    if (S_ISDIR(st.st_mode)) entry.attributes |= AttrDirectory;
    else entry.attributes |= AttrArchive;
    if (!name.empty() && name[0] == '.') entry.attributes |= AttrHidden;
    // Read-only when no write bit is set at all, or when this process cannot write the entry.
    if ((st.st_mode & 0222) == 0 || access(full.c_str(), W_OK) != 0) entry.attributes |= AttrReadOnly;
    entry.size = int64_t(st.st_size);
    entry.modified = int64_t(st.st_mtime);
    return true;
}

bool Wanted(const DirectoryEntry& entry, uint32_t mask) {
    uint32_t special = entry.attributes & (AttrHidden | AttrSystem | AttrDirectory);
    // Only the hidden, system and folder bits can exclude an entry, and each one set must be named
    // in the mask. ".git" as a folder has Hidden|Directory, so a mask of AttrDirectory alone
    // leaves Hidden over and drops it.
    return (special & ~mask) == 0;
}

// Glob match on UTF-16 code units after case folding.
bool Glob(const QString& name, const QString& pattern) {
    // starP and starN remember the last "*" and the name position it was tried from; on a mismatch
    // the star takes one more code unit. With "abc.txt" and "*.txt" the star grows over "abc"
    // until ".txt" matches to the end.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

} // namespace

bool MatchesPattern(const std::string& name, const std::string& pattern) {
    if (pattern == "*.*" || pattern == "*") return true;
    return Glob(QString::fromStdString(name).toCaseFolded(), QString::fromStdString(pattern).toCaseFolded());
}

std::vector<DirectoryEntry> FindEntries(const std::string& path, uint32_t attributeMask) {
    std::vector<DirectoryEntry> found;
    size_t slash = path.rfind('/');
    // "/x" gives folder "/", and a bare "x" gives "" (the current directory).
    std::string folder = slash == std::string::npos ? "" : (slash == 0 ? "/" : path.substr(0, slash));
    std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
    if (pattern.empty() || pattern == "." || pattern == "..") return found;

    DirectoryEntry entry;
    // A plain name that exists as spelled is the common case; otherwise the folder is
    // searched, where letter case does not matter.
    if (!HasWildcards(pattern) && Describe(folder, pattern, entry)) {
        if (Wanted(entry, attributeMask)) found.push_back(entry);
        return found;
    }
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return found;
    while (dirent* d = readdir(dir)) {
        std::string name = d->d_name;
        if (name == "." || name == "..") continue;
        if (!MatchesPattern(name, pattern)) continue;
        if (Describe(folder, name, entry) && Wanted(entry, attributeMask)) found.push_back(entry);
    }
    closedir(dir);
    return found;
}

std::string CreateTempFile(const std::string& folder, const std::string& prefix) {
    std::string base = folder;
    if (base.empty() || base.back() != '/') base += '/';
    std::string head = prefix.substr(0, std::min<size_t>(prefix.size(), 3));
    if (WriteFaultFor(base) == WriteFault::ReadOnly) {
        errno = EROFS;
        return {};
    }
    // Start at a number that differs between processes and calls, then count up.
    static unsigned counter = 0;
    // Masking to 16 bits keeps each number to at most four hexadecimal digits; the counter makes
    // calls within one process start at different numbers.
    unsigned start = (unsigned(getpid()) * 7919u + TimeGetTime() + counter++) & 0xFFFFu;
    for (unsigned i = 0; i < 0x10000u; ++i) {
        unsigned number = (start + i) & 0xFFFFu;
        // Zero is skipped, so the loop tries the 65535 numbers 1 to 0xFFFF, each once.
        if (number == 0) continue;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%X", number);
        std::string path = base + head + digits + ".TMP";
        // O_EXCL fails with EEXIST when the name is taken, so an existing file is never opened or
        // reused.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            RecordTemporaryFile(path);
            return path;
        }
        // Any other error, such as a missing folder or no permission, would repeat for every
        // number, so the search stops at once.
        if (errno != EEXIST) return {};
    }
    return {};
}

} // namespace gb
