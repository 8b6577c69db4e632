/*
 * Shows plug-in names in a combo box and file patterns in a list ordered by CompareForDisplay. The
 * constructor builds the controls once; each Dialog call refills them and runs the window modally
 * until Cancel hides it.
 */
#include "FormPlugin.h"

#include "platform/Collation.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace gb {
namespace {

// A list item sorted as the desktop sorts names for display.
class SortedItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    // QListWidget calls this while sorting is on, so the patterns follow CompareForDisplay rather
    // than QString's own comparison.
    bool operator<(const QListWidgetItem& other) const override {
        return CompareForDisplay(text().toStdString(), other.text().toStdString()) < 0;
    }
};

} // namespace

FormPlugin::FormPlugin(QWidget* owner) : QDialog(owner) {
    setWindowTitle("プラグインについて");
    auto* column = new QVBoxLayout(this);
    auto* titleLabel = new QLabel("タイトル(&T)", this);
    ComboTitle = new QComboBox(this);
    titleLabel->setBuddy(ComboTitle);
    auto* formatLabel = new QLabel("対応するフォーマット(&F)", this);
    ListFormat = new QListWidget(this);
    ListFormat->setSortingEnabled(true);
    formatLabel->setBuddy(ListFormat);
    CommandCancel = new QPushButton("キャンセル", this);
    for (QWidget* w : std::initializer_list<QWidget*>{titleLabel, ComboTitle, formatLabel, ListFormat}) column->addWidget(w);
    column->addWidget(CommandCancel, 0, Qt::AlignRight);
    // Hiding the dialog ends the exec() that Dialog started.
    connect(CommandCancel, &QPushButton::clicked, this, &QWidget::hide);
    resize(320, 300);
}

void FormPlugin::Dialog(QWidget* owner, const std::vector<std::string>& names, int index,
                        const std::vector<std::string>& patterns) {
    // Passing the current flags keeps it a separate dialog window; setParent without flags would
    // reset them.
    if (owner && owner != parentWidget()) setParent(owner, windowFlags());
    ComboTitle->clear();
    for (const std::string& name : names) ComboTitle->addItem(QString::fromStdString(name));
    // The index is 1-based: 2 selects row 1, while 0 or one past the count selects nothing.
    ComboTitle->setCurrentIndex(index >= 1 && index <= ComboTitle->count() ? index - 1 : -1);
    ListFormat->clear();
    for (const std::string& pattern : patterns) ListFormat->addItem(new SortedItem(QString::fromStdString(pattern)));
    exec();
}

} // namespace gb
