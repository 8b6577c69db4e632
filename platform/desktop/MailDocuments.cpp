#include "MailDocuments.h"

#include "platform/DirectorySearch.h"
#include "platform/desktop/ShellExecute.h"

namespace gb {
namespace {

// The pieces of `text` between the delimiters, compared byte for byte.
std::vector<std::string> Pieces(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t at; (at = text.find(delimiter, from)) != std::string::npos; from = at + delimiter.size())
        pieces.push_back(text.substr(from, at - from));
    pieces.push_back(text.substr(from));
    return pieces;
}

// Whether `path` names a file (hidden, read-only and system files included; no folder).
bool IsFile(const std::string& path) {
    return !FindEntries(path, AttrReadOnly | AttrHidden | AttrSystem | AttrArchive).empty();
}

} // namespace

std::vector<std::string> AttachedFiles(const std::string& delimiter, const std::string& paths) {
    std::vector<std::string> files;
    if (paths.empty() || delimiter.empty()) return files;
    std::string pending;
    bool joining = false;
    for (const std::string& piece : Pieces(paths, delimiter)) {
        pending = joining ? pending + delimiter + piece : piece;
        if (IsFile(pending)) {
            files.push_back(pending);
            joining = false;
        } else {
            joining = true;
        }
    }
    // What never named a file goes to the mail program as it was given.
    if (joining) {
        for (const std::string& piece : Pieces(pending, delimiter)) files.push_back(piece);
    }
    return files;
}

int32_t MAPISendDocuments(Hwnd, const std::string& delimiter, const std::string& paths, const std::string&, int32_t) {
    ShellAction action;
    action.kind = ShellAction::Process;
    action.program = "xdg-email";
    // xdg-email ends with an error at once when no mail program can take the message.
    action.waitMs = 5000;
    for (const std::string& file : AttachedFiles(delimiter, paths)) {
        action.arguments.push_back("--attach");
        action.arguments.push_back(file);
    }
    return RunShellAction(action) ? 0 : 2;
}

} // namespace gb
