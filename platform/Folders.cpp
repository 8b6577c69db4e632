/*
 * Works out the folders the program uses from environment variables, the running program's own
 * path and the user's home folder, falling back step by step when one is unset or unusable.
 * ProgramFolder reads the executable's link under /proc unless SetProgramFolder has stored an
 * override, which it then returns instead. SettingsFolder and ProgramWorkFolder build on
 * ProgramFolder, so an override moves them too. SettingsFolder and RuntimeFolder create the folder
 * they pick; TempPath and AbsolutePath only compute a path.
 */
#include "Folders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gb {
namespace {

// A function-local static, so the override exists before any other static needs it; empty means no
// override.
std::string& ProgramFolderOverride() {
    static std::string folder;
    return folder;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    // Without $HOME, the password entry of the real user is asked, and /tmp is the last resort.
    if (const passwd* pw = getpwuid(getuid())) return pw->pw_dir;
    return "/tmp";
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string ProgramFolder() {
    if (!ProgramFolderOverride().empty()) return ProgramFolderOverride();
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // Reading the link failed (no /proc, for instance): the current folder stands in.
    if (n <= 0) return ".";
    std::string exe(buffer, size_t(n));
    size_t slash = exe.rfind('/');
    // "/usr/bin/gb" gives "/usr/bin"; "/gb" has its slash at 0 and gives "/" rather than an empty
    // string.
    return slash == 0 ? "/" : exe.substr(0, slash);
}

void SetProgramFolder(const std::string& folder) { ProgramFolderOverride() = folder; }

std::string SettingsFolder() {
    std::string folder = Env("GLIMMERBOX_HOME");
    if (folder.empty() && IsFile(ProgramFolder() + "/Glimmerbox.INI")) folder = ProgramFolder();
    if (folder.empty()) {
        std::string config = Env("XDG_CONFIG_HOME");
        // A relative $XDG_CONFIG_HOME is ignored, as an unset one is.
        if (config.empty() || config[0] != '/') config = HomeFolder() + "/.config";
        folder = config + "/glimmerbox";
    }
    MakeFolders(folder);
    return folder;
}

std::string ProgramWorkFolder() {
    const std::string program = ProgramFolder();
    // Creating a file in a folder needs both write and search permission on it.
    return access(program.c_str(), W_OK | X_OK) == 0 ? program : SettingsFolder();
}

std::string TempPath() {
    std::string folder = Env("TMPDIR");
    if (folder.empty()) folder = "/tmp";
    // "/var/tmp" becomes "/var/tmp/"; a value already ending in "/" is kept as it is.
    if (folder.back() != '/') folder += '/';
    return folder;
}

namespace {

// A folder only this user can reach: a real folder (no link), owned by the user, that
// no one else may write to.
bool IsPrivateFolder(const std::string& folder) {
    struct stat st {};
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::string RuntimeFolder() {
    std::string folder = Env("XDG_RUNTIME_DIR");
    if (!folder.empty() && IsPrivateFolder(folder)) return folder;
    // Without the desktop's runtime folder: a folder in the user's own cache, which no
    // other user can make first (a shared folder such as /tmp would let one).
    std::string cache = Env("XDG_CACHE_HOME");
    if (cache.empty() || cache[0] != '/') cache = HomeFolder() + "/.cache";
    folder = cache + "/glimmerbox/run";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Set after creating, so a folder that already existed with wider permissions is narrowed to
    // its owner too.
    chmod(folder.c_str(), 0700);
    return folder;
}

bool MakeFolders(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The error code is reused, so a folder that already existed still counts as success.
    return std::filesystem::is_directory(folder, ec);
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty()) return path;
    std::filesystem::path p(path);
    std::error_code ec;
    if (p.is_relative()) p = std::filesystem::current_path(ec) / p;
    std::string result = p.lexically_normal().string();
    // From /home/u, "a/b/../" normalizes to "/home/u/a/", which becomes "/home/u/a"; a result of
    // just "/" keeps its slash.
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

} // namespace gb
