/*
 * Maps the list-view properties onto a ListViewControl and its QStandardItemModel. Column 0 of
 * each row holds an item's text, and roles on that item hold its image, data and indent. Other
 * columns hold sub-items, and the header items hold the column captions. Item states, positions
 * and arranging go through the control, and messages and notifications go to an
 * ItemViewEventSource. Every accessor returns 0, -1 or empty, or does nothing, until Create has
 * made the control.
 */
#include "ClassListView.h"

#include "GeneralCommonControlsEx.h"
#include "ListViewControl.h"
#include "ListViewNotifications.h"
#include "ToolkitSupport.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>

namespace gb {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

namespace {
constexpr uint32_t kAutoArrange = 0x100; // the list keeps its items arranged
} // namespace

// The creation settings are added into the style word, so they must be set before Create. Without
// DragDropMode the 0x100 bit is set, the same bit Update tests as kAutoArrange.
void ClassListView::Create(Hwnd hWnd, std::intptr_t hDC) {
    uint32_t style = 0x54000040u + uint32_t(Direction) + uint32_t(Sort) + uint32_t(style_);
    if (!DragDropMode) style |= 0x100;
    if (!MultiSelect) style |= 0x4;
    if (HideSelection) style |= 0x8;
    if (!Wrapable) style |= 0x80;
    if (LabelEdit) style |= 0x200;
    if (!HasScrollBars) style |= 0x2000;
    style |= HasColumnHeader ? 0x8000 : 0x4000;
    if (ListViewControl* control = CreateControl(hWnd, hDC, style, 0x200))
        hColumnHeader = HandleOf(control->ReportView()->header());
}

void ClassListView::Destroy() {
    WatchingControlWrapper::Destroy();
    // The header handle went away with the control, so it must not outlive it.
    hColumnHeader = 0;
}

int32_t ClassListView::ScaleWidth() const { return Control() ? Control()->ViewRect().width() : 0; }
int32_t ClassListView::ScaleHeight() const { return Control() ? Control()->ViewRect().height() : 0; }

void ClassListView::DockingImageList(int32_t IconType, InterfaceDock* Reference) {
    if (!Reference || Reference->Superclass() != KindImageList || !Control()) return;
    Control()->SetImageList(IconType, Reference->Handle());
}

void ClassListView::SetBackColor(uint32_t colour) {
    if (!Control()) return;
    for (QWidget* view : {static_cast<QWidget*>(Control()->IconView()), static_cast<QWidget*>(Control()->ReportView())}) {
        QPalette p = view->palette();
        p.setColor(QPalette::Base, ColorOf(colour));
        view->setPalette(p);
    }
}

void ClassListView::SetForeColor(uint32_t colour) {
    if (!Control()) return;
    for (QWidget* view : {static_cast<QWidget*>(Control()->IconView()), static_cast<QWidget*>(Control()->ReportView())}) {
        QPalette p = view->palette();
        p.setColor(QPalette::Text, ColorOf(colour));
        view->setPalette(p);
    }
}

// Before creation this returns the value stored for Create; afterwards it returns the low two bits
// of the live style.
int32_t ClassListView::Style() const { return hListView ? int32_t(Control()->Style() & 3) : style_; }

// Before creation only style_ changes. Afterwards the old view's bits are cleared and the new ones
// set: going from 1 to 3 clears bit 1 and sets 3. View 0 has no bits, so going to 0 only clears.
void ClassListView::SetStyle(int32_t value) {
    int32_t old = Style();
    style_ = value & 3;
    if (!hListView || old == style_) return;
    if (old && Extender.HasStyle(uint32_t(old))) Extender.SetStyle(uint32_t(old), false);
    if (style_) Extender.SetStyle(uint32_t(style_), true);
}

void ClassListView::AddListItem(const std::string& Text, int32_t Image, int32_t Index, int32_t ItemData) {
    ListViewControl* c = Control();
    if (!c) return;
    QStandardItemModel* model = c->Model();
    // A missing or out-of-range Index appends at the end.
    int row = Index < 0 || Index > model->rowCount() ? model->rowCount() : Index;
    uint32_t sort = c->Style() & 0x30;
    // With a sort bit set, Index is ignored and the row is the first place the order allows.
    // Ascending with "b","d", adding "c" passes "b" (order > 0) and stops at "d", so row = 1.
    // Equal texts go after the ones already there.
    if (sort) {
        row = 0;
        QString text = Q(Text);
        while (row < model->rowCount()) {
            int order = QString::localeAwareCompare(text, model->item(row)->text());
            if ((sort == 0x10 && order < 0) || (sort == 0x20 && order > 0)) break;
            ++row;
        }
    }
    QList<QStandardItem*> items;
    auto* item = new QStandardItem(Q(Text));
    item->setData(Image, ListViewControl::ImageRole);
    item->setData(ItemData, ListViewControl::DataRole);
    item->setData(Indent, ListViewControl::IndentRole);
    item->setDropEnabled(false);
    items << item;
    // Empty cells are added for every other column so the new row spans the whole model.
    for (int column = 1; column < model->columnCount(); ++column) items << new QStandardItem;
    model->insertRow(row, items);
    // NewIndex is the row actually used, which differs from Index when sorting.
    NewIndex = row;
}

void ClassListView::RemoveListItem(int32_t Index) {
    if (Control()) Control()->Model()->removeRow(Index);
    NewIndex = -1;
}

void ClassListView::ClearListItems() {
    if (Control()) Control()->Model()->removeRows(0, Control()->Model()->rowCount());
    NewIndex = -1;
}

std::string ClassListView::ListItems(int32_t Index, int32_t SubItem) const {
    if (!Control()) return {};
    QStandardItem* item = Control()->Model()->item(Index, SubItem);
    return item ? LimitedText(item->text()).toStdString() : std::string();
}

void ClassListView::SetListItems(int32_t Index, int32_t SubItem, const std::string& text) {
    if (!Control()) return;
    QStandardItemModel* model = Control()->Model();
    // Out-of-range cells are ignored. Rows added before a column existed have no item in it, so
    // one is created.
    if (Index < 0 || Index >= model->rowCount() || SubItem < 0 || SubItem >= model->columnCount()) return;
    QStandardItem* item = model->item(Index, SubItem);
    if (!item) model->setItem(Index, SubItem, item = new QStandardItem);
    item->setText(Q(text));
}

int32_t ClassListView::ListItemImage(int32_t Index, int32_t SubItem) const {
    if (!Control()) return 0;
    QStandardItem* item = Control()->Model()->item(Index, SubItem);
    // A missing item gives 0, whereas AddListItem stores -1 when no image was given.
    return item ? item->data(ListViewControl::ImageRole).toInt() : 0;
}

void ClassListView::SetListItemImage(int32_t Index, int32_t SubItem, int32_t image) {
    if (!Control()) return;
    if (QStandardItem* item = Control()->Model()->item(Index, SubItem)) item->setData(image, ListViewControl::ImageRole);
}

int32_t ClassListView::ListItemCount() const { return Control() ? Control()->Model()->rowCount() : 0; }

int32_t ClassListView::ItemData(int32_t Index) const {
    if (!Control()) return 0;
    QStandardItem* item = Control()->Model()->item(Index);
    return item ? item->data(ListViewControl::DataRole).toInt() : 0;
}

void ClassListView::SetItemData(int32_t Index, int32_t value) {
    if (!Control()) return;
    if (QStandardItem* item = Control()->Model()->item(Index)) item->setData(value, ListViewControl::DataRole);
}

// Searching from -1 starts at row 0.
int32_t ClassListView::SelIndex() const { return Search(LVIS_FOCUSED | LVIS_SELECTED, -1); }

void ClassListView::SetSelIndex(int32_t Index) {
    if (!Control()) return;
    if (Index == -1) {
        int32_t current = SelIndex();
        // Only the current holder loses the states; other items keep theirs.
        if (current >= 0) Control()->SetState(current, LVIS_FOCUSED | LVIS_SELECTED, false);
        return;
    }
    Control()->SetState(Index, LVIS_FOCUSED | LVIS_SELECTED, true);
}

int32_t ClassListView::SelCount() const {
    return Control() ? int32_t(Control()->Selection()->selectedRows().size()) : 0;
}

bool ClassListView::ListItemState(int32_t Index, int32_t State) const {
    // All the bits in State must be set; a State of 0 is therefore always true while the control
    // exists.
    return Control() && (Control()->State(Index) & uint32_t(State)) == uint32_t(State);
}

void ClassListView::SetListItemState(int32_t Index, int32_t State, bool value) {
    if (Control()) Control()->SetState(Index, uint32_t(State), value);
}

int32_t ClassListView::ListItemX(int32_t Index) const { return Control() ? Control()->ItemPosition(Index).x() : 0; }
int32_t ClassListView::ListItemY(int32_t Index) const { return Control() ? Control()->ItemPosition(Index).y() : 0; }

void ClassListView::SetListItemX(int32_t Index, int32_t value) {
    // The current Y is read back so that only X moves; SetListItemY does the same for X.
    if (Control()) Control()->SetItemPosition(Index, QPoint(value, ListItemY(Index)));
}

void ClassListView::SetListItemY(int32_t Index, int32_t value) {
    if (Control()) Control()->SetItemPosition(Index, QPoint(ListItemX(Index), value));
}

int32_t ClassListView::TopIndex() const {
    if (!Control()) return 0;
    // The row under a point just inside the top left of the viewport; 0 when that point hits no
    // item.
    QModelIndex index = Control()->View()->indexAt(QPoint(4, 4));
    return index.isValid() ? index.row() : 0;
}

int32_t ClassListView::Search(int32_t State, int32_t Index) const {
    if (!Control()) return -1;
    // Any negative Index starts at row 0: Index -5 gives max(0, -4) = 0.
    for (int row = std::max(0, Index + 1); row < Control()->Model()->rowCount(); ++row)
        if ((Control()->State(row) & uint32_t(State)) == uint32_t(State)) return row;
    return -1;
}

void ClassListView::Jump(int32_t Index, bool Partial) {
    if (Control()) Control()->EnsureVisible(Index, Partial);
}

void ClassListView::Edit(int32_t Index) {
    if (!Control()) return;
    QModelIndex index = Control()->Model()->index(Index, 0);
    if (!index.isValid()) return;
    // The view takes the focus first so the editor opens in it, on column 0.
    Control()->View()->setFocus();
    Control()->View()->edit(index);
}

int32_t ClassListView::HitTest(int32_t X, int32_t Y, int32_t& Flags) const {
    int flags = 1;
    int32_t row = Control() ? Control()->HitTest(QPoint(X, Y), flags) : -1;
    // Flags starts at 1 and gets whatever the control's hit test leaves in it.
    Flags = flags;
    return row;
}

void ClassListView::Scroll(int32_t X, int32_t Y) {
    if (!Control()) return;
    QAbstractItemView* view = Control()->View();
    // The offsets are relative to the current scroll position; setValue keeps each bar within its
    // range.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + X);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + Y);
}

void ClassListView::Arrange() {
    if (Control()) Control()->Arrange();
}

void ClassListView::Update(int32_t FromItem, int32_t ToItem) {
    ListViewControl* control = Control();
    if (!control) return;
    QStandardItemModel* model = control->Model();
    QAbstractItemView* view = control->View();
    auto redraw = [&](int row) {
        for (int column = 0; column < model->columnCount(); ++column) view->update(model->index(row, column));
    };
    // With 10 rows, Update(-3, 100) redraws rows 0 to 9; a ToItem below FromItem redraws nothing.
    if (ToItem != 0) { // the items FromItem to ToItem are drawn again
        for (int row = std::max(FromItem, 0); row <= std::min(ToItem, model->rowCount() - 1); ++row) redraw(row);
        return;
    }
    // One item brought up to date: arranged again where the list arranges itself.
    if (FromItem < 0 || FromItem >= model->rowCount()) return;
    // 0x100 is the bit Create sets when DragDropMode is off.
    if (control->Style() & kAutoArrange) control->Arrange();
    redraw(FromItem);
}

void ClassListView::Wallpaper(const std::string& Path, bool Tile, int32_t PercentX, int32_t PercentY) {
    if (!Control()) return;
    QImage image;
    // An empty path, or a file that fails to load, leaves a null image.
    if (!Path.empty()) image.load(Q(Path));
    // Only the low byte of each percent is kept: 300 becomes 44.
    Control()->SetWallpaper(image, Tile, PercentX & 0xFF, PercentY & 0xFF);
}

void ClassListView::AddColumnHeader(int32_t Align, int32_t Strength, const std::string& Caption) {
    if (!Control()) return;
    QStandardItemModel* model = Control()->Model();
    // columnCount_ counts headers, not model columns. The model can already hold the column, for
    // example column 0 carrying the item texts, so one is inserted only when missing.
    int column = columnCount_;
    if (column >= model->columnCount()) model->insertColumn(column);
    auto* header = new QStandardItem(Q(Caption));
    Qt::Alignment align = Align == 1 ? Qt::AlignRight : Align == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    header->setTextAlignment(align | Qt::AlignVCenter);
    model->setHorizontalHeaderItem(column, header);
    // Strength is the column width in pixels.
    Control()->ReportView()->header()->resizeSection(column, Strength);
    ++columnCount_;
}

void ClassListView::RemoveColumnHeader(int32_t index) {
    if (!Control() || index < 0 || index >= columnCount_) return;
    // The model keeps its last column, which holds the item texts; only its header is blanked.
    if (Control()->Model()->columnCount() > 1) Control()->Model()->removeColumn(index);
    else Control()->Model()->setHorizontalHeaderItem(0, new QStandardItem);
    --columnCount_;
}

std::string ClassListView::ColumnHeaders(int32_t index) const {
    if (!Control()) return {};
    QStandardItem* header = Control()->Model()->horizontalHeaderItem(index);
    return header ? LimitedText(header->text()).toStdString() : std::string();
}

void ClassListView::SetColumnHeaders(int32_t index, const std::string& caption) {
    if (!Control() || index < 0 || index >= columnCount_) return;
    Control()->Model()->setHorizontalHeaderItem(index, new QStandardItem(Q(caption)));
}

int32_t ClassListView::ColumnHeaderLength(int32_t index) const {
    return Control() ? Control()->ReportView()->header()->sectionSize(index) : 0;
}

void ClassListView::SetColumnHeaderLength(int32_t index, int32_t width) {
    if (Control()) Control()->ReportView()->header()->resizeSection(index, width);
}

LResult ClassListView::Callback(Hwnd, unsigned wmInfo, WParam wParam, LParam lParam, bool&) {
    // Every message goes to the event source, and 0 is always returned.
    source_.OwnMessage(Events, DragDropMode, [this] { WhatsThisHelp(); }, wmInfo, wParam, lParam);
    return 0;
}

void ClassListView::Extender_Send(unsigned& wmInfo, WParam&, LParam& lParam) {
    // The four list-view notification codes the event source turns into item-view events.
    static const ItemViewCodes codes{LVN_ITEMCHANGED, LVN_BEGINDRAG, LVN_BEGINLABELEDIT, LVN_ENDLABELEDIT};
    source_.Notification(Events, DragDropMode, hListView, codes, wmInfo, lParam);
}

} // namespace gb
