/*
 * Builds a finder with two tabs: a contents list of topics, and a keyword index with a search box
 * that selects the first keyword starting with what is typed. SetFile fills both lists from a
 * HelpFile; until it is called, file_ holds the file parsed from one empty contents section.
 * Display is reached from the button, from Enter in the search box or by activating a list item.
 * It looks up the current row in file_, by topic id for the contents or by keyword for the index,
 * and passes the first match to TopicChosen if that is set.
 */
#include "HelpFinder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace gb {

HelpFinder::HelpFinder() : file_(*HelpFile::Parse("<section id=\"contents\"></section>")) {
    // Closing this window does not quit the application, even when it is the last one shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(420, 440);
    tabs_ = new QTabWidget(this);
    contents_ = new QListWidget;
    tabs_->addTab(contents_, "目次");
    auto* indexPage = new QWidget;
    typed_ = new QLineEdit;
    index_ = new QListWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    // Each label names the control its access key goes to (and shows the key underlined).
    auto* typedLabel = new QLabel("探したい語句の最初の数文字を入力してください(&W):");
    typedLabel->setBuddy(typed_);
    auto* indexLabel = new QLabel("語句をクリックして [表示] をクリックしてください(&C):");
    indexLabel->setBuddy(index_);
    indexLayout->addWidget(typedLabel);
    indexLayout->addWidget(typed_);
    indexLayout->addWidget(indexLabel);
    indexLayout->addWidget(index_);
    tabs_->addTab(indexPage, "キーワード");
    auto* display = new QPushButton("表示(&D)");
    auto* cancel = new QPushButton("キャンセル");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(display);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    connect(display, &QPushButton::clicked, this, &HelpFinder::Display);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(contents_, &QListWidget::itemActivated, this, &HelpFinder::Display);
    connect(index_, &QListWidget::itemActivated, this, &HelpFinder::Display);
    connect(typed_, &QLineEdit::textEdited, this, &HelpFinder::SelectNearest);
    // Enter shows the chosen topic, as the default button of the desktop's own finder.
    connect(typed_, &QLineEdit::returnPressed, this, &HelpFinder::Display);
    display->setDefault(true);
}

void HelpFinder::SetFile(const HelpFile& file) {
    file_ = file;
    setWindowTitle(QString::fromStdString("ヘルプ トピック: " + (file_.Title().empty() ? "ヘルプ" : file_.Title())));
    contents_->clear();
    for (const HelpTopic& topic : file_.Topics()) {
        auto* item = new QListWidgetItem(QString::fromStdString(topic.title.empty() ? topic.id : topic.title), contents_);
        // The row may show the title, so the id is stored separately; Display looks the topic up
        // by it. A topic without a title shows its id.
        item->setData(Qt::UserRole, QString::fromStdString(topic.id));
    }
    index_->clear();
    for (const std::string& keyword : file_.Keywords()) index_->addItem(QString::fromStdString(keyword));
}

void HelpFinder::ShowContents() {
    tabs_->setCurrentIndex(0);
    // An existing selection is kept; the first row is chosen only when nothing is selected.
    if (contents_->count() > 0 && !contents_->currentItem()) contents_->setCurrentRow(0);
    contents_->setFocus();
}

void HelpFinder::ShowIndex(const std::string& keyword) {
    tabs_->setCurrentIndex(1);
    typed_->setText(QString::fromStdString(keyword));
    // setText does not emit textEdited, so the nearest keyword is selected here directly.
    SelectNearest(typed_->text());
    // The person types at once: the search box has the focus.
    typed_->setFocus();
    // With everything selected, the first key typed replaces the keyword.
    typed_->selectAll();
}

bool HelpFinder::IndexShown() const { return tabs_->currentIndex() == 1; }

std::string HelpFinder::SelectedKeyword() const {
    return index_->currentItem() ? index_->currentItem()->text().toStdString() : std::string();
}

void HelpFinder::SelectNearest(const QString& text) {
    // The match is a case-folded prefix of the trimmed text, in list order, so empty text selects
    // the first row; when nothing matches, the current selection stays as it is.
    const QString wanted = text.trimmed().toCaseFolded();
    for (int row = 0; row < index_->count(); ++row) {
        if (index_->item(row)->text().toCaseFolded().startsWith(wanted)) {
            index_->setCurrentRow(row);
            index_->scrollToItem(index_->item(row));
            return;
        }
    }
}

void HelpFinder::Display() {
    const HelpTopic* topic = nullptr;
    if (tabs_->currentIndex() == 0) {
        if (QListWidgetItem* item = contents_->currentItem())
            topic = file_.ById(item->data(Qt::UserRole).toString().toStdString());
    } else if (QListWidgetItem* item = index_->currentItem()) {
        auto topics = file_.ByKeyword(item->text().toStdString());
        // When several topics share the keyword, only the first is shown.
        if (!topics.empty()) topic = topics.front();
    }
    if (topic && TopicChosen) TopicChosen(*topic);
}

} // namespace gb
