#include "ClassPathDialog.h"

#include "platform/ProgramState.h"

#include "FolderBrowser.h"
#include "ModalFallback.h"
#include "platform/ModalEcho.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

namespace gb {
namespace {

// The folders handed out as item id lists, a part of the program's state.
struct ItemIds {
    std::vector<std::string> folders;
};
std::vector<std::string>& ItemIdLists() { return ProgramPart<ItemIds>().folders; }

bool IsUnder(const QString& folder, const QString& root) {
    return root == "/" || folder == root || folder.startsWith(root + "/");
}

} // namespace

int32_t FolderItemIdList(const std::string& folder) {
    QString clean = QDir::cleanPath(QString::fromStdString(folder));
    if (clean.isEmpty() || clean == "/") return 0;
    std::vector<std::string>& folders = ItemIdLists();
    const std::string key = clean.toStdString();
    for (size_t i = 0; i < folders.size(); ++i)
        if (folders[i] == key) return int32_t(i + 1);
    folders.push_back(key);
    return int32_t(folders.size());
}

std::string FolderOfItemIdList(int32_t list) {
    const std::vector<std::string>& folders = ItemIdLists();
    return list > 0 && size_t(list) <= folders.size() ? folders[size_t(list - 1)] : std::string("/");
}

bool ClassPathDialog::Dialog(Hwnd Owner) {
    const QString root = QString::fromStdString(FolderOfItemIdList(RootPath));
    QString start = QDir::cleanPath(QString::fromStdString(Path));
    if (Path.empty() || !QFileInfo(start).isDir() || !IsUnder(start, root))
        start = IsUnder(QDir::homePath(), root) ? QDir::homePath() : root;
    FolderBrowser browser(WidgetOf(Owner), QString::fromStdString(Caption), start, root);
    EchoModal(&browser, "BrowseFolder", browser.windowTitle().toStdString(), Caption,
              disabledSpecialPaths_ ? 1 : 0);
    CancelIfStillOpenUnderEcho(browser);
    Path.clear();
    if (browser.exec() != QDialog::Accepted) return false;

    QString chosen = browser.SelectedFolder();
    // A folder path loses its trailing "/"; the root keeps it, so that it names a folder.
    if (chosen.size() > 1 && chosen.endsWith('/')) chosen.chop(1);
    // A longer path does not fit; cut short it would name another folder, so nothing
    // is chosen.
    if (chosen.toUcs4().size() > FolderBrowser::kLongestPath) return false;
    Path = chosen.toStdString();
    return !Path.empty();
}

} // namespace gb
