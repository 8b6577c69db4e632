/*
 * Wraps the status-bar control. Panel widths are only stored by AddPanels. Calculate fits the bar
 * to its parent, measures the full width and turns the stored widths into the right edges of the
 * parts. It then raises Resize, even when no control exists. Style switches between one simple
 * text and the panels.
 */
#include "ClassStatusBar.h"

#include "StatusBarControl.h"
#include "ToolkitSupport.h"

namespace gb {

void ClassStatusBar::Create(Hwnd hWnd, std::intptr_t hDC) {
    uint32_t style = 0x54000000u + uint32_t(Align);
    if (!Border) style |= 0x40;
    if (SizeGrip) style |= 0x100;
    // The bar is fitted to its parent right after creation, before any Calculate.
    if (StatusBarControl* control = CreateControl(hWnd, hDC, style, 0, 101)) control->AlignToParent();
}

int32_t ClassStatusBar::Style() const { return Control() && Control()->Simple() ? 1 : 0; }

void ClassStatusBar::SetStyle(int32_t value) {
    if (Control()) Control()->SetSimple(value == 1);
}

// The widths take effect only at the next Calculate.
void ClassStatusBar::AddPanels(const std::vector<std::optional<int32_t>>& widths) { widths_ = widths; }

void ClassStatusBar::ClearPanels() {
    widths_.clear();
    // A single part with edge -1 spans the whole bar.
    if (Control()) Control()->SetParts({-1});
}

int32_t ClassStatusBar::PanelCount() const { return Control() ? int32_t(Control()->Parts().size()) : 0; }

std::string ClassStatusBar::Caption() const { return Control() ? Control()->SimpleText().toStdString() : std::string(); }

void ClassStatusBar::SetCaption(const std::string& text) {
    if (Control()) Control()->SetSimpleText(QString::fromStdString(text));
}

std::string ClassStatusBar::Panels(int32_t index) const {
    return Control() ? LimitedText(Control()->Text(index)).toStdString() : std::string();
}

void ClassStatusBar::SetPanels(int32_t index, const std::string& text) {
    if (Control()) Control()->SetText(index, QString::fromStdString(text));
}

void ClassStatusBar::SetPanelIcon(int32_t index, const QImage& icon) {
    if (Control()) Control()->SetIcon(index, icon);
}

int32_t ClassStatusBar::PanelWidth(int32_t index) const { return Control() ? Control()->PartRect(index).width() : 0; }

void ClassStatusBar::SetPanelHeight(int32_t height) {
    if (Control()) Control()->SetMinHeight(height);
}

std::vector<int32_t> ClassStatusBar::RightEdges() const {
    return Control() ? std::vector<int32_t>(Control()->Parts().begin(), Control()->Parts().end())
                     : std::vector<int32_t>{};
}

void ClassStatusBar::Calculate() {
    StatusBarControl* c = Control();
    if (c) {
        c->AlignToParent();
        // A single full-width part is set first, so part 0 measures the whole usable width.
        c->SetParts({-1});
        int total = c->PartRect(0).right() + 1 - c->PartRect(0).left();
        int fixed = 0, omitted = 0;
        // Given widths are summed, and omitted ones are counted.
        for (const auto& w : widths_) w ? fixed += *w : ++omitted;
        // The free space is split evenly; the remainder of the integer division is dropped, and a
        // negative share is possible if the given widths exceed the bar.
        int share = omitted ? (total - fixed) / omitted : 0;
        std::vector<int> edges;
        int running = 0;
        // The edges are running sums. With a total of 500 and widths {100, none, 80}, fixed is 180
        // and share is 320, so the edges are 100, 420 and 500.
        for (const auto& w : widths_) edges.push_back(running += w ? *w : share);
        // When any width is omitted, the last edge becomes -1 and stretches to the bar's end,
        // absorbing any rounding. In the example, the edges become 100, 420, -1.
        if (omitted && !edges.empty()) edges.back() = -1;
        c->SetParts(edges);
    }
    if (Events.Resize) Events.Resize();
}

void ClassStatusBar::Margin(int32_t horizontal, int32_t vertical, int32_t between) {
    if (Control()) Control()->SetBorders(horizontal, vertical, between);
}

} // namespace gb
