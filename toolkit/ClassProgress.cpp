/*
 * Builds a QProgressBar from the style settings and reads and writes its position in the range 0
 * to 100.
 */
#include "ClassProgress.h"

#include "ToolkitSupport.h"

namespace gb {

void ClassProgress::Create(Hwnd hWnd, std::intptr_t hDC) {
    CreateControl(hWnd, hDC, 0x54000000u + uint32_t(Orientation) + uint32_t(Style), 0, 0, [this](QProgressBar& bar) {
        bar.setRange(0, 100);
        bar.setValue(0);
        bar.setTextVisible(false);
        // Vertical when bit 4 is set in either setting.
        bar.setOrientation((Orientation | Style) & 0x4 ? Qt::Vertical : Qt::Horizontal);
    });
}

int32_t ClassProgress::Percent() const { return Control() ? Control()->value() : 0; }

void ClassProgress::SetPercent(int32_t value) {
    // Only the low byte is kept, then clamped: 300 gives 44, and -1 gives 255 and then 100.
    if (Control()) Control()->setValue(std::clamp(value & 0xFF, 0, 100));
}

} // namespace gb
