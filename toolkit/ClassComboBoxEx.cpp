/*
 * Wraps ComboBoxExControl: Create maps Style to style bits and to editability, and registers the
 * line edit, when there is one, as a message source of the combo. Each item keeps a picture, a
 * picture for the selected state and an integer in separate item roles. NewIndex holds the row of
 * the last insert and goes back to -1 on remove or clear. Notifications come to Callback as
 * WM_COMMAND, whose high word of wParam picks the event.
 */
#include "ClassComboBoxEx.h"

#include "GeneralCommonControlsEx.h"
#include "ToolkitSupport.h"
#include "platform/window/WindowProcedure.h"

#include <QAbstractItemView>
#include <QLineEdit>

namespace gb {

void ClassComboBoxEx::Create(Hwnd hWnd, std::intptr_t hDC) {
    // Style 0 gives 0x2 and 1 gives 0x1, both editable; 2 gives 0x3 and any other value 0, neither
    // editable.
    uint32_t style = 0x54000000u + (Style == 0 ? 0x2u : Style == 1 ? 0x1u : Style == 2 ? 0x3u : 0u);
    ComboBoxExControl* control = CreateControl(hWnd, hDC, style, 0, 0, [this](ComboBoxExControl& c) {
        c.setEditable(Style == 0 || Style == 1);
        // Only an editable combo has a line edit, so styles 2 and above register nothing.
        if (c.lineEdit()) AddMessageSource(c.lineEdit(), &c);
        c.SetIndent(Indent);
    });
    if (control && FloatingListBoxLength > 0) {
        int row = std::max(1, control->fontMetrics().height() + 4);
        // With a length of 200, a sizeHint height of 26 and a font height of 16, rows are 20
        // pixels and (200 - 26) / 20 gives 8 visible items; a length shorter than the combo still
        // gives 1.
        control->setMaxVisibleItems(std::max(1, (FloatingListBoxLength - control->sizeHint().height()) / row));
    }
}

Hwnd ClassComboBoxEx::EditWindow() const {
    return Control() && Control()->lineEdit() ? HandleOf(Control()->lineEdit()) : 0;
}

void ClassComboBoxEx::DockingImageList(InterfaceDock* Reference) {
    // A reference of any other kind, or a null one, is ignored.
    if (Reference && Reference->Superclass() == KindImageList && Control()) Control()->SetImageList(Reference->Handle());
}

void ClassComboBoxEx::AddItem(const std::string& Text, int32_t Image, int32_t SelectedImage, int32_t Index,
                              int32_t ItemData) {
    ComboBoxExControl* c = Control();
    if (!c) return;
    // A negative or too large Index appends: -1 with three items inserts at row 3.
    int row = Index < 0 || Index > c->count() ? c->count() : Index;
    c->insertItem(row, QString::fromStdString(Text));
    c->setItemData(row, Image, ComboBoxExControl::ImageRole);
    // SelectedImage -1 reuses Image for the selected state.
    c->setItemData(row, SelectedImage == -1 ? Image : SelectedImage, ComboBoxExControl::SelectedImageRole);
    c->setItemData(row, ItemData, ComboBoxExControl::DataRole);
    // Runs after all three roles are set, so the new row's pictures are already in place.
    c->RefreshImages();
    NewIndex = row;
}

void ClassComboBoxEx::RemoveItem(int32_t Index) {
    if (Control()) Control()->removeItem(Index);
    NewIndex = -1;
}

void ClassComboBoxEx::ClearItems() {
    if (Control()) Control()->clear();
    NewIndex = -1;
}

std::string ClassComboBoxEx::List(int32_t Index) const {
    return Control() ? LimitedText(Control()->itemText(Index)).toStdString() : std::string();
}

void ClassComboBoxEx::SetList(int32_t Index, const std::string& text) {
    // An Index out of range is ignored rather than passed to the control.
    if (Control() && Index >= 0 && Index < Control()->count()) Control()->setItemText(Index, QString::fromStdString(text));
}

int32_t ClassComboBoxEx::ListIndex() const { return Control() ? Control()->currentIndex() : -1; }

void ClassComboBoxEx::SetListIndex(int32_t Index) {
    if (Control()) Control()->setCurrentIndex(Index);
}

int32_t ClassComboBoxEx::ListCount() const { return Control() ? Control()->count() : 0; }

std::string ClassComboBoxEx::Text() const { return Control() ? Control()->currentText().toStdString() : std::string(); }

void ClassComboBoxEx::SetText(const std::string& text) {
    if (!Control()) return;
    if (Control()->isEditable()) Control()->setEditText(QString::fromStdString(text));
    else Control()->setCurrentIndex(Control()->findText(QString::fromStdString(text), Qt::MatchExactly));
}

int32_t ClassComboBoxEx::ItemData(int32_t Index) const {
    return Control() ? Control()->itemData(Index, ComboBoxExControl::DataRole).toInt() : 0;
}

void ClassComboBoxEx::SetItemData(int32_t Index, int32_t value) {
    if (Control()) Control()->setItemData(Index, value, ComboBoxExControl::DataRole);
}

int32_t ClassComboBoxEx::TopIndex() const {
    if (!Control()) return 0;
    // The item under the view's point (2, 2) is the first row shown; 0 when no item lies there.
    QModelIndex top = Control()->view()->indexAt(QPoint(2, 2));
    return top.isValid() ? top.row() : 0;
}

int32_t ClassComboBoxEx::Search(const std::string& text) const {
    return Control() ? Control()->findText(QString::fromStdString(text), Qt::MatchExactly) : -1;
}

void ClassComboBoxEx::PopUp() {
    if (Control()) Control()->showPopup();
}

// False for a combo without a line edit, which cannot be locked.
bool ClassComboBoxEx::Locked() const { return Control() && Control()->lineEdit() && Control()->lineEdit()->isReadOnly(); }

void ClassComboBoxEx::SetLocked(bool value) {
    if (Control() && Control()->lineEdit()) Control()->lineEdit()->setReadOnly(value);
}

LResult ClassComboBoxEx::Callback(Hwnd, unsigned wmInfo, WParam wParam, LParam, bool&) {
    if (wmInfo != WM_COMMAND) return 0;
    switch (HiWord(int32_t(wParam))) {
    case CBN_SETFOCUS:
        if (Events.GotFocus) Events.GotFocus();
        break;
    case CBN_KILLFOCUS:
        if (Events.LostFocus) Events.LostFocus();
        break;
    case CBN_SELCHANGE:
        if (Events.Change) Events.Change();
        break;
    case CBN_EDITCHANGE:
        if (Events.EditChange) Events.EditChange();
        break;
    case CBN_DBLCLK:
        if (Events.ItemDblClick) Events.ItemDblClick();
        break;
    default:
        break;
    }
    // Every message gives 0, handled or not.
    return 0;
}

} // namespace gb
