#pragma once
// The platform's visual styles for the program: on while the manifest beside the
// program is active ("<program>.EXE.Manifest"), off while it is parked under the name
// "<program>.Manifest.XML". Only the options window switches them.
#include <string>

namespace gb {

// True exactly on the platform edition that reads such a manifest (version 5.1).
bool CanUseVisualStyles();
bool IsVisualStyleOn();
// Renames the manifest to its active or its parked name. Nothing happens when there is
// no file to rename or the other name is taken; false (with errno) when the rename
// failed (an installed program's folder is read-only).
[[nodiscard]] bool SetVisualStyle(bool on);

// The two names of the manifest: the program's folder and file name without
// extension, then ".EXE.Manifest" or ".Manifest.XML".
std::string ActiveManifestPath();
std::string ParkedManifestPath();

} // namespace gb
