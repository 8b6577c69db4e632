/*
 * Opens shared libraries with dlopen and resolves symbols with dlsym. It keeps a cache of handles
 * by file name for libraries in the program folder, and also loads and frees by full path. It
 * checks a library file's type, owner and world-write bits, and those of its folder.
 */
#include "SharedLibrary.h"

#include "Folders.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace gb {

void* BindLibraryFunction(const std::string& fileName, const char* symbol) {
    static std::map<std::string, void*> loaded;
    auto it = loaded.find(fileName);
    // A failed dlopen is stored as null and tried again on the next call. Loaded handles stay open
    // for the whole run.
    if (it == loaded.end() || !it->second) {
        void* handle = dlopen((ProgramFolder() + "/" + fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
        it = loaded.insert_or_assign(fileName, handle).first;
    }
    return it->second ? dlsym(it->second, symbol) : nullptr;
}

bool IsTrustedLibraryFile(const std::string& path) {
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return false;
    const std::string file = resolved;
    // realpath always gives an absolute path, so the slash exists: "/a/lib.so" gives "/a", and
    // "/lib.so" gives "/" through the max with 1.
    const std::string folder = file.substr(0, std::max<size_t>(file.rfind('/'), 1));
    auto trusted = [](const std::string& entry, bool isFolder) {
        struct stat st {};
        if (stat(entry.c_str(), &st) != 0) return false;
        if (isFolder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return false;
        return (st.st_uid == getuid() || st.st_uid == 0) && (st.st_mode & S_IWOTH) == 0;
    };
    return trusted(file, false) && trusted(folder, true);
}

void* LoadLibraryFile(const std::string& path) {
    // Only a regular file is loaded: dlopen() of a FIFO would wait in open() for a
    // writer that never comes.
    struct stat st {};
    // When stat fails, dlopen is still tried and reports the failure itself.
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return nullptr;
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void* LibraryFunction(void* library, const char* symbol) { return library ? dlsym(library, symbol) : nullptr; }
void FreeLibraryFile(void* library) {
    if (library) dlclose(library);
}

} // namespace gb
