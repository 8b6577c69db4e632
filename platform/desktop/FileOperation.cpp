#include "FileOperation.h"

#include "platform/MessageBox.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>
#include <vector>

namespace gb {
namespace {

namespace fs = std::filesystem;

constexpr int kFailed = 0x7C;                // an item could not be handled
constexpr int kCancelled = ERROR_CANCELLED; // the user answered "no" or stopped it

const char* kCaption = "ファイルの操作";

struct Operation {
    Hwnd owner;
    uint16_t flags;

    bool Ask(const std::string& question) const {
        if (flags & FOF_NOCONFIRMATION) return true;
        return ShowMessageBox(owner, question, kCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    void Report(const std::string& message) const {
        if (!(flags & FOF_NOERRORUI)) ShowMessageBox(owner, message, kCaption, MB_OK | MB_ICONSTOP);
    }
};

// The item a source names, spelled exactly (no pattern, no other letter case); none
// when it does not exist.
std::vector<fs::path> Sources(const std::string& from) {
    fs::path source(from);
    std::error_code error;
    if (fs::symlink_status(source, error).type() == fs::file_type::not_found) return {};
    return {source};
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The trash info's Path: the path's bytes, "%"-escaped except the unreserved ones.
std::string EscapedPath(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The home trash (files/ and info/ under $XDG_DATA_HOME/Trash), for a file whose name Qt cannot
// spell (bytes that are not UTF-8): Qt would trash another name, or none. Only a file
// on the home trash's file system goes there; any other stays where it is (false).
bool MoveToHomeTrash(const fs::path& item) {
    std::string data = Env("XDG_DATA_HOME");
    if (data.empty() || data[0] != '/') data = Env("HOME") + "/.local/share";
    const fs::path trash = fs::path(data) / "Trash";
    std::error_code error;
    fs::create_directories(trash / "files", error);
    fs::create_directories(trash / "info", error);
    struct stat file {}, home {};
    const fs::path absolute = fs::absolute(item, error);
    if (lstat(absolute.c_str(), &file) != 0 || stat(trash.c_str(), &home) != 0 || file.st_dev != home.st_dev) return false;

    // The info file is made first, exclusively: its name reserves the name in files/.
    const std::string name = absolute.filename().string();
    for (int n = 1; n < 10000; ++n) {
        const std::string entry = n == 1 ? name : name + "." + std::to_string(n);
        const fs::path info = trash / "info" / (entry + ".trashinfo");
        int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        char date[32];
        const std::time_t now = std::time(nullptr);
        std::tm local {};
        std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", localtime_r(&now, &local));
        const std::string text = "[Trash Info]\nPath=" + EscapedPath(absolute.string()) + "\nDeletionDate=" + date + "\n";
        const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
        close(fd);
        if (written && rename(absolute.c_str(), (trash / "files" / entry).c_str()) == 0) return true;
        unlink(info.c_str());
        return false;
    }
    return false;
}

// Whether Qt spells the file's name back as the same bytes.
bool QtSpells(const fs::path& item) {
    const QByteArray bytes = QByteArray::fromStdString(item.string());
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

// Copies a file or a whole folder; an existing target file is replaced. A file goes
// whole or not at all (see ShellFileOperation); false with `stopped` set when the
// progress stopped it.
bool CopyItem(const fs::path& from, const fs::path& to, const CopyProgress& progress, bool& stopped) {
    std::error_code error;
    if (fs::symlink_status(from, error).type() == fs::file_type::regular &&
        !fs::is_directory(fs::symlink_status(to, error))) {
        const CopyResult copied = CopyFileWhole(from.string(), to.string(), progress);
        stopped = copied == CopyResult::Stopped;
        return copied == CopyResult::Copied;
    }
    fs::copy(from, to,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks,
             error);
    return !error;
}

bool MoveItem(const fs::path& from, const fs::path& to, const CopyProgress& progress, bool& stopped) {
    // A rename replaces an existing file in one step; the old file is never removed
    // first, so a move that fails leaves it whole.
    std::error_code error;
    fs::rename(from, to, error);
    if (!error) return true;
    if (error != std::errc::cross_device_link) return false;
    // Another file system: copy, and remove the source only once the copy is whole.
    if (!CopyItem(from, to, progress, stopped)) return false;
    fs::remove_all(from, error);
    return !error;
}

int Delete(const Operation& op, const std::string& from) {
    std::vector<fs::path> items = Sources(from);
    if (items.empty()) {
        op.Report("'" + from + "' が見つかりません。");
        return kFailed;
    }
    const bool trash = op.flags & FOF_ALLOWUNDO;
    std::string question = items.size() == 1
                               ? "'" + items[0].filename().string() + (trash ? "' をごみ箱に移しますか?" : "' を削除しますか?")
                               : std::to_string(items.size()) + (trash ? " 個の項目をごみ箱に移しますか?" : " 個の項目を削除しますか?");
    if (!op.Ask(question)) return kCancelled;
    int result = 0;
    for (const fs::path& item : items) {
        bool done = false;
        if (trash) {
            // The trash of the home lives in the data folder, which a new account may
            // not have yet; the trash cannot be made without it.
            std::error_code made;
            fs::create_directories(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString(), made);
            done = QtSpells(item) ? QFile::moveToTrash(QFile::decodeName(QByteArray::fromStdString(item.string())))
                                  : MoveToHomeTrash(item);
        } else {
            std::error_code error;
            fs::remove_all(item, error);
            done = !error;
        }
        if (!done) {
            op.Report("'" + item.filename().string() + "' を削除できません。");
            result = kFailed;
        }
    }
    return result;
}

int Transfer(const Operation& op, int function, const std::string& from, const std::string& to,
             const CopyProgress& progress) {
    std::vector<fs::path> items = Sources(from);
    if (items.empty()) {
        op.Report("'" + from + "' が見つかりません。");
        return kFailed;
    }
    if (to.empty()) return kFailed;
    std::error_code error;
    fs::path target(to);
    // Into an existing folder, or (several items) into a new folder of that name;
    // a single item to a path that is no folder takes that name.
    bool intoFolder = fs::is_directory(target, error) || (items.size() > 1 && function != FO_RENAME);
    fs::path folder = intoFolder ? target : target.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error)) {
        if (!(op.flags & FOF_NOCONFIRMMKDIR) && !op.Ask("フォルダ '" + folder.string() + "' はありません。作成しますか?"))
            return kCancelled;
        fs::create_directories(folder, error);
    }
    int result = 0;
    for (const fs::path& item : items) {
        fs::path destination = intoFolder ? target / item.filename() : target;
        if (fs::equivalent(item, destination, error)) continue; // onto itself: nothing to do
        if (fs::exists(destination, error) && !fs::is_directory(destination, error) &&
            !op.Ask("'" + destination.filename().string() + "' は既にあります。置き換えますか?")) {
            result = kCancelled;
            continue;
        }
        bool stopped = false;
        bool done = function == FO_COPY ? CopyItem(item, destination, progress, stopped)
                                        : MoveItem(item, destination, progress, stopped);
        if (stopped) return kCancelled;
        if (!done) {
            op.Report("'" + item.filename().string() + (function == FO_COPY ? "' をコピーできません。" : "' を移動できません。"));
            result = kFailed;
        }
    }
    return result;
}

} // namespace

int ShellFileOperation(Hwnd owner, int function, const std::string& from, const std::string& to, uint16_t flags,
                       const CopyProgress& progress) {
    Operation op{owner, flags};
    if (from.empty()) return kFailed;
    switch (function) {
    case FO_DELETE: return Delete(op, from);
    case FO_MOVE:
    case FO_RENAME:
    case FO_COPY: return Transfer(op, function, from, to, progress);
    default: return kFailed;
    }
}

} // namespace gb
