/*
 * Wraps the rebar control. Create packs the creation settings into a style word. AddBand turns a
 * docked toolkit item into a band with a caption, a least size and optional colours. Extender_Send
 * raises Events.Resize on the bar's height-change notification. Every call and query quietly does
 * nothing or returns 0 before the control exists.
 */
#include "ClassReBar.h"

#include "ToolkitSupport.h"

namespace gb {

void ClassReBar::Create(Hwnd hWnd, std::intptr_t hDC) {
    uint32_t style = 0x54000000u + uint32_t(Align);
    if (ClipChildren) style |= 0x2000000;
    if (Arrange) style |= 0x200;
    style |= Border ? 0x800400u : 0x40u;
    if (FixedOrder) style |= 0x800;
    CreateControl(hWnd, hDC, style);
}

void ClassReBar::DockingImageList(InterfaceDock*) {
    // Band images are not drawn on this desktop; captions carry the bands.
}

void ClassReBar::AddBand(int32_t, InterfaceDock* DockedItem, int32_t Strength, const std::string& caption, int32_t) {
    if (!Control() || !DockedItem) return;
    QWidget* child = WidgetOf(DockedItem->Handle());
    if (!child) return;
    QSize minimum = child->size();
    // For example, Align 1 with Strength 120 and a 200×30 child gives 120×30, while Align 129 with
    // the same child gives 120×200.
    if (Align == 1 || Align == 2 || Align == 3 || Align == 10) minimum = QSize(Strength, child->height());
    else if (Align == 129 || Align == 130 || Align == 131 || Align == 138) minimum = QSize(Strength, child->width());
    // 0xFFFFFFFF is passed as an invalid QColor, so the band keeps the desktop colour.
    QColor fore = ForeColor == 0xFFFFFFFF ? QColor() : ColorOf(ForeColor);
    QColor back = BackColor == 0xFFFFFFFF ? QColor() : ColorOf(BackColor);
    Control()->AddBand(child, QString::fromStdString(caption), minimum, fore, back);
}

void ClassReBar::RemoveBand(int32_t index) {
    if (Control()) Control()->RemoveBand(index);
}

// Removing from the front until the count reaches 0 avoids indexes shifting under the loop.
void ClassReBar::ClearBands() {
    while (BandCount() > 0) RemoveBand(0);
}

int32_t ClassReBar::BandCount() const { return Control() ? Control()->BandCount() : 0; }
int32_t ClassReBar::Lines() const { return Control() ? Control()->Rows() : 0; }
int32_t ClassReBar::BandWidth(int32_t index) const { return Control() ? Control()->BandRect(index).width() : 0; }
int32_t ClassReBar::BandHeight(int32_t index) const { return Control() ? Control()->BandRect(index).height() : 0; }

void ClassReBar::Calculate() {
    if (Control()) Control()->Relayout();
}

void ClassReBar::Wallpaper(const QImage& picture, const std::vector<int32_t>& bands) {
    if (!Control()) return;
    for (int32_t band : bands) Control()->SetBandBackground(band, picture);
}

void ClassReBar::Extender_Send(unsigned& wmInfo, WParam&, LParam& lParam) {
    // Only notifications that carry a header and come from this bar's own handle are looked at.
    if (wmInfo != WM_NOTIFY || !lParam || !hReBar) return;
    const auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
    if (header->hwndFrom == hReBar && header->code == RBN_HEIGHTCHANGE && Events.Resize) Events.Resize();
}

} // namespace gb
