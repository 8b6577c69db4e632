/*
 * A modal folder chooser: a QFileSystemModel that lists only folders and drives, shown in a
 * single-column QTreeView rooted at the given folder. The OK button follows the tree's current
 * index and is enabled only while a folder is current and its path has at most kLongestPath
 * characters. The constructor selects the start folder last, once the model, tree and buttons are
 * connected, so that the selection can enable OK.
 */
#include "FolderBrowser.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace gb {

FolderBrowser::FolderBrowser(QWidget* parent, const QString& instruction, const QString& startFolder,
                             const QString& rootFolder)
    : QDialog(parent), model_(new QFileSystemModel(this)), tree_(new QTreeView(this)) {
    setWindowTitle("フォルダーの参照");
    auto* label = new QLabel(instruction, this);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);

    // Files are left out, and NoDotAndDotDot keeps "." and ".." from showing as children.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(rootFolder);
    tree_->setModel(model_);
    tree_->setRootIndex(model_->index(rootFolder));
    // Only the name column stays visible.
    for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
    tree_->header()->hide();
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    buttons->button(QDialogButtonBox::Cancel)->setText("キャンセル");
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, ok] {
                const QString folder = SelectedFolder();
                // Length counts code points through toUcs4, not UTF-16 units or bytes, so 255
                // non-ASCII characters still pass.
                ok->setEnabled(!folder.isEmpty() && folder.toUcs4().size() <= kLongestPath);
            });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(tree_, 1);
    layout->addWidget(buttons);
    resize(360, 420);

    // OK starts disabled; only a change of the current index can enable it.
    ok->setEnabled(false);
    if (!startFolder.isEmpty()) SelectFolder(startFolder);
}

QString FolderBrowser::RootFolder() const { return model_->filePath(tree_->rootIndex()); }

QString FolderBrowser::SelectedFolder() const {
    const QModelIndex current = tree_->currentIndex();
    return current.isValid() ? model_->filePath(current) : QString();
}

void FolderBrowser::SelectFolder(const QString& folder) {
    const QModelIndex index = model_->index(folder);
    // An unknown folder leaves nothing selected, so OK stays disabled.
    if (!index.isValid()) return;
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
    tree_->expand(index);
}

} // namespace gb
