#pragma once
// Binding of the program's companion libraries by file name, at the first call.
#include <string>

namespace gb {

// The address of `symbol` in the library `fileName` of the program folder, loading the
// library on first use; nullptr when the library or the function is missing.
void* BindLibraryFunction(const std::string& fileName, const char* symbol);

template <class Function>
Function* BindFunction(const std::string& fileName, const char* symbol) {
    return reinterpret_cast<Function*>(BindLibraryFunction(fileName, symbol));
}

// Whether the library at `path` is one no stranger can have put there or changed: a
// regular file, owned by this user or the superuser, that neither it nor its folder lets
// every user write to (a shell refuses such folders on its search path for the same
// reason). A library elsewhere is native code a stranger may have written.
bool IsTrustedLibraryFile(const std::string& path);

// Loads a library by full path (plug-ins); nullptr when it cannot be loaded or the path
// names something other than a regular file.
void* LoadLibraryFile(const std::string& path);
void* LibraryFunction(void* library, const char* symbol);
void FreeLibraryFile(void* library);

} // namespace gb
