#pragma once
// The folder browser behind one object: a window sets the instruction text, shows the
// browser and reads the chosen folder.
#include "platform/WindowHandle.h"

#include <cstdint>
#include <string>

namespace gb {

class ClassPathDialog {
public:
    // The instruction text shown above the folder tree.
    std::string Caption;
    // The folder at the root of the tree, as an item-identifier list: 0, the desktop,
    // shows the whole file system with the home folder opened; a list from
    // FolderItemIdList shows that folder and the folders inside it only.
    int32_t RootPath = 0;
    // The chosen folder, at most 255 characters, without a trailing "/" (the root stays
    // "/"). A folder set before the dialog is the one it opens at when it lies under
    // the root. A folder whose path is longer cannot be chosen.
    std::string Path;

    // True (the default): only file-system folders can be chosen, which are the only
    // folders this desktop's browser offers.
    void DisabledSpecialPaths(bool Value) { disabledSpecialPaths_ = Value; }

    // Shows the browser; true when a folder was chosen, false (and Path empty) when the
    // user cancelled.
    bool Dialog(Hwnd Owner = 0);

private:
    bool disabledSpecialPaths_ = true;
};

// The shell's item-identifier lists on this desktop: a number that stands for one
// folder. 0 is the desktop, whose tree is the whole file system; other numbers are
// handed out here, the same number for the same folder.
int32_t FolderItemIdList(const std::string& folder);
// The folder a list stands for: "/" for 0 and for a number never handed out.
std::string FolderOfItemIdList(int32_t list);

} // namespace gb
