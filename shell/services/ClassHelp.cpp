/*
 * Each method passes the owner window and the help file in Path to the help viewer with one
 * command.
 */
#include "ClassHelp.h"

#include "platform/desktop/WinHelp.h"

namespace gb {

void ClassHelp::Start(int32_t ContextID) {
    // A nonzero ID opens that topic; 0 opens the contents.
    if (ContextID != 0) WinHelp(hOwnerWnd, Path, HELP_CONTEXT, static_cast<uint32_t>(ContextID));
    else WinHelp(hOwnerWnd, Path, HELP_CONTENTS, 0);
}

void ClassHelp::Quit() { WinHelp(hOwnerWnd, Path, HELP_QUIT, 0); }

void ClassHelp::MenuDialog() { WinHelp(hOwnerWnd, Path, HELP_FINDER, 0); }

void ClassHelp::KeywordDialog(const std::string& Keyword) { WinHelpKey(hOwnerWnd, Path, Keyword); }

// Unlike Start, 0 is passed on here as a topic number.
void ClassHelp::PopupHelp(int32_t ContextID) {
    WinHelp(hOwnerWnd, Path, HELP_CONTEXTPOPUP, static_cast<uint32_t>(ContextID));
}

void ClassHelp::HowTo() { WinHelp(hOwnerWnd, Path, HELP_HELPONHELP, 0); }

} // namespace gb
