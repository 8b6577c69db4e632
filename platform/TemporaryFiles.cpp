#include "TemporaryFiles.h"

#include "FileIO.h"
#include "Folders.h"

#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gb {
namespace {

constexpr char kListPrefix[] = "glimmerbox-temp-";
constexpr char kListSuffix[] = ".list";
constexpr uint64_t kMaxListBytes = uint64_t(4) << 20;

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The names CreateTempFile gives: "~", up to three more characters of a prefix, up to
// four hexadecimal digits, ".TMP". Nothing else is ever removed through a list.
bool IsTemporaryName(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return path.size() > 1 && path[0] == '/' && name.size() >= 6 && name.size() <= 12 && name[0] == '~' &&
           EndsWith(name, ".TMP");
}

// This process's list: made on first use, locked while the process runs. At a normal
// end the list goes when every file it names is gone.
class OwnList {
public:
    void Add(const std::string& path) {
        // The file's identity goes with its name: a file of that name made later by
        // someone else is never taken for it.
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
        std::lock_guard<std::mutex> hold(lock_);
        if (fd_ < 0 && !Open()) return;
        const std::string line = std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " + path + "\n";
        if (write(fd_, line.data(), line.size()) == ssize_t(line.size())) files_.push_back(path);
    }
    ~OwnList() {
        if (fd_ < 0) return;
        bool anyLeft = false;
        for (const std::string& file : files_) anyLeft = anyLeft || access(file.c_str(), F_OK) == 0;
        if (!anyLeft) unlink(path_.c_str());
        close(fd_);
    }

private:
    bool Open() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = RuntimeFolder() + "/" + kListPrefix + std::to_string(getpid()) + "-" + std::to_string(stamp) + kListSuffix;
        fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        if (fd_ < 0) return false;
        flock(fd_, LOCK_EX);
        return true;
    }
    std::mutex lock_;
    int fd_ = -1;
    std::string path_;
    std::vector<std::string> files_;
};

OwnList& List() {
    static OwnList list;
    return list;
}

int RemoveListedFiles(const std::string& listPath) {
    std::optional<std::string> text = ReadFileBytes(listPath, kMaxListBytes);
    if (!text) return 0;
    int removed = 0;
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        const std::string line = text->substr(start, end - start);
        start = end + 1;
        // "<device> <inode> <path>": the file is removed only while it is still the
        // very file this program made.
        unsigned long long device = 0, inode = 0;
        int pathAt = -1;
        if (std::sscanf(line.c_str(), "%llu %llu %n", &device, &inode, &pathAt) != 2 || pathAt < 0) continue;
        const std::string file = line.substr(size_t(pathAt));
        struct stat st {};
        if (!IsTemporaryName(file) || lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid() ||
            st.st_dev != device || st.st_ino != inode)
            continue;
        if (unlink(file.c_str()) == 0) ++removed;
    }
    return removed;
}

} // namespace

void RecordTemporaryFile(const std::string& path) { List().Add(path); }

int CleanStaleTemporaryFiles() {
    const std::string folder = RuntimeFolder();
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (dirent* d = readdir(dir)) {
        const std::string name = d->d_name;
        if (name.compare(0, sizeof kListPrefix - 1, kListPrefix) != 0 || !EndsWith(name, kListSuffix)) continue;
        const std::string path = folder + "/" + name;
        int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A list some running process holds (this one's too) stays as it is.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid() && flock(fd, LOCK_EX | LOCK_NB) == 0) {
            removed += RemoveListedFiles(path);
            unlink(path.c_str());
        }
        close(fd);
    }
    closedir(dir);
    return removed;
}

} // namespace gb
