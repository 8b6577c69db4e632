#pragma once
// The folders the program works with.
#include <string>

namespace gb {

// The folder of the running program: it holds the program, its libraries and its
// read-only companions. Tests may point it elsewhere.
std::string ProgramFolder();
void SetProgramFolder(const std::string& folder);

// The folder of Glimmerbox.INI and Library.LST: $GLIMMERBOX_HOME when set; else the
// program folder when a Glimmerbox.INI stands there (portable use); else
// $XDG_CONFIG_HOME/glimmerbox (~/.config/glimmerbox). Created when missing.
std::string SettingsFolder();

// The folder for the files that are written beside the program for a moment (the
// association tool and its template, a library handed to a drag): the program folder
// when a file can be created there, else the settings folder (an installed program's
// folder is read-only).
std::string ProgramWorkFolder();

// The temporary folder with a trailing "/" ($TMPDIR or /tmp).
std::string TempPath();

// The user's runtime folder: $XDG_RUNTIME_DIR when it is a folder only this user can
// write to, else a private folder in the user's cache ($XDG_CACHE_HOME or ~/.cache,
// "glimmerbox/run"), which no other user can make first.
std::string RuntimeFolder();

// Creates `folder` and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& folder);

// `path` made absolute against the current folder, with "." and ".." resolved
// textually (symbolic links are kept).
std::string AbsolutePath(const std::string& path);

} // namespace gb
