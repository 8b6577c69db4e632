#pragma once
// The folder browser: an instruction text above a tree of the file system's folders,
// with OK and キャンセル. The tree shows the folders under a root folder (the whole file
// system for "/") with a given folder opened and selected. A folder whose path is longer
// than kLongestPath characters cannot be chosen.
#include <QDialog>

class QFileSystemModel;
class QTreeView;

namespace gb {

class FolderBrowser : public QDialog {
public:
    static constexpr qsizetype kLongestPath = 255;

    FolderBrowser(QWidget* parent, const QString& instruction, const QString& startFolder,
                  const QString& rootFolder = QStringLiteral("/"));

    // The folder at the root of the tree.
    QString RootFolder() const;

    // The selected folder; empty when none is selected.
    QString SelectedFolder() const;
    // Selects `folder` in the tree and shows it.
    void SelectFolder(const QString& folder);

private:
    QFileSystemModel* model_;
    QTreeView* tree_;
};

} // namespace gb
