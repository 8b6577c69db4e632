/*
 * Presents two ClassToolBar rows as one command bar: Create lays the rows out one above the other
 * in the given area and forwards both rows' click and drop-down events to the single Events, and
 * every per-button accessor first finds the row whose control holds the id. Create must come
 * before AddButton, because the rows' widgets exist only after it.
 */
#include "SpeedToolBar.h"

#include "toolkit/ToolBarControl.h"

#include <QLayout>

namespace gb {
namespace {

// Placed by the caller rather than along the parent's top edge.
constexpr int32_t kAlignTopNoParentAlign = 0x1 | 0x8;
// Side in pixels of the square toggle buttons in the second row.
constexpr int kToggleSide = 22;

} // namespace

void SpeedToolBar::Create(Hwnd parent, const QRect& area, ClassImageList& images) {
    // The rows share the height by integer division, so an odd height leaves its last pixel
    // unused, e.g. 51 gives two rows of 25.
    const int rowHeight = area.height() / kRows;
    for (int r = 0; r < kRows; ++r) {
        ClassToolBar& row = rows_[r];
        row.SetAlign(kAlignTopNoParentAlign);
        row.SetFlat(true);
        row.SetDropDownArrow(true);
        row.Create(parent, 0);
        // The toggles of the second row take square buttons; the drop-down buttons
        // keep room for their arrows.
        Compact(row, r == 1 ? kToggleSide : 0, r == 1 ? kToggleSide : 0);
        row.DockingImageList(&images);
        row.SetAppearance(0);
        row.Move(area.left(), area.top() + r * rowHeight, area.width(), rowHeight);
        // Events is read at click time, so handlers set after Create still receive the clicks.
        row.Events.ItemClick = [this](int32_t key) {
            if (Events.ItemClick) Events.ItemClick(key);
        };
        row.Events.DropDown = [this](int32_t key, int32_t x, int32_t y) {
            if (Events.DropDown) Events.DropDown(key, x, y);
        };
    }
}

void SpeedToolBar::Compact(ClassToolBar& bar, int buttonWidth, int buttonHeight) {
    auto* control = static_cast<ToolBarControl*>(WidgetOf(bar.hToolBar));
    // A bar whose widget is not created yet is left alone.
    if (!control) return;
    control->layout()->setContentsMargins(0, 0, 0, 0);
    control->layout()->setSpacing(0);
    control->SetButtonSize(buttonWidth, buttonHeight);
}

void SpeedToolBar::Destroy() {
    for (ClassToolBar& row : rows_) row.Destroy();
}

void SpeedToolBar::AddButton(int row, int32_t Key, int32_t style, int32_t state, int32_t Image) {
    if (row < 0 || row >= kRows) return;
    // Buttons get an empty caption; a row outside 0..1 drops the button silently.
    rows_[row].AddButton(Key, style, state, "", Image);
}

ClassToolBar* SpeedToolBar::Row(int32_t Key) {
    for (ClassToolBar& row : rows_)
        if (auto* control = static_cast<ToolBarControl*>(WidgetOf(row.hToolBar)); control && control->Find(Key))
            return &row;
    return nullptr;
}

// The const cast only reuses the lookup; Row changes nothing.
const ClassToolBar* SpeedToolBar::RowOf(int32_t Key) const { return const_cast<SpeedToolBar*>(this)->Row(Key); }

void SpeedToolBar::SetToolTip(int32_t Key, const std::string& text) {
    if (ClassToolBar* row = Row(Key))
        static_cast<ToolBarControl*>(WidgetOf(row->hToolBar))->SetToolTip(Key, QString::fromStdString(text));
}

int32_t SpeedToolBar::ButtonState(int32_t Key) const {
    const ClassToolBar* row = RowOf(Key);
    // Getters give 0 or false for an unknown id, and the setters below ignore it.
    return row ? row->ButtonState(Key) : 0;
}

void SpeedToolBar::SetButtonState(int32_t Key, int32_t state) {
    if (ClassToolBar* row = Row(Key)) row->SetButtonState(Key, state);
}

bool SpeedToolBar::ButtonEnabled(int32_t Key) const {
    const ClassToolBar* row = RowOf(Key);
    return row && row->ButtonEnabled(Key);
}

void SpeedToolBar::SetButtonEnabled(int32_t Key, bool value) {
    if (ClassToolBar* row = Row(Key)) row->SetButtonEnabled(Key, value);
}

bool SpeedToolBar::ButtonChecked(int32_t Key) const {
    const ClassToolBar* row = RowOf(Key);
    return row && row->ButtonChecked(Key);
}

void SpeedToolBar::SetButtonChecked(int32_t Key, bool value) {
    if (ClassToolBar* row = Row(Key)) row->SetButtonChecked(Key, value);
}

int32_t SpeedToolBar::Buttons(int32_t Key) const {
    const ClassToolBar* row = RowOf(Key);
    return row ? row->Buttons(Key) : 0;
}

void SpeedToolBar::SetButtons(int32_t Key, int32_t image) {
    if (ClassToolBar* row = Row(Key)) row->SetButtons(Key, image);
}

void SpeedToolBar::Refresh() {
    for (ClassToolBar& row : rows_) row.Refresh();
}

} // namespace gb
