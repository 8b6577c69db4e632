/*
 * Lays out and paints a band container in which each band has an optional child widget, a caption,
 * a minimum size and colours. Relayout packs the bands into rows, stretches the last band of each
 * row, places each child beside its gripper and caption, sizes the bar along its parent unless its
 * style forbids, and sends RBN_HEIGHTCHANGE when the height changes. paintEvent only draws the
 * rectangles that Relayout stored, so each band or style change must run Relayout.
 */
#include "ReBarControl.h"

#include "ToolkitSupport.h"
#include "platform/window/WindowProcedure.h"

#include <QPainter>

namespace gb {
namespace {

enum : uint32_t { CCS_NORESIZE = 0x4, CCS_NOPARENTALIGN = 0x8, RBS_BANDBORDERS = 0x400 };
// Widths in pixels: the gripper strip at a band's left, and the gap after each band and above and
// below its child.
constexpr int kGripper = 6, kGap = 2;

// The bar passes its bands' commands and notifications on to its own parent, so that
// a tool bar docked in a band reports its clicks to the window as it does outside one.
LResult ReBarProc(Hwnd window, unsigned message, WParam wParam, LParam lParam) {
    if (message == WM_COMMAND || message == WM_NOTIFY) {
        QWidget* bar = WidgetOf(window);
        // Forwarded only when the bar has a parent; otherwise the message gets default processing.
        if (bar && bar->parentWidget()) return SendMessage(HandleOf(bar->parentWidget()), message, wParam, lParam);
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

ReBarControl::ReBarControl(QWidget* parent) : QWidget(parent) { SetWindowProc(HandleOf(this), &ReBarProc); }

void ReBarControl::WindowStyleChanged(uint32_t style, uint32_t) {
    style_ = style;
    Relayout();
}

int ReBarControl::CaptionWidth(const Band& band) const {
    // An empty caption takes no room; any other gets six pixels beyond its text.
    return band.caption.isEmpty() ? 0 : fontMetrics().horizontalAdvance(band.caption) + 6;
}

void ReBarControl::AddBand(QWidget* child, const QString& caption, QSize minimum, QColor fore, QColor back) {
    if (child) {
        child->setParent(this);
        child->show();
    }
    bands_.push_back(Band{child, caption, minimum, {}, fore, back});
    Relayout();
}

void ReBarControl::RemoveBand(int index) {
    if (index < 0 || index >= BandCount()) return;
    // The child is only hidden: it stays a child of the bar.
    if (bands_[size_t(index)].child) bands_[size_t(index)].child->hide();
    bands_.erase(bands_.begin() + index);
    Relayout();
}

QRect ReBarControl::BandRect(int index) const {
    return index >= 0 && index < int(rects_.size()) ? rects_[size_t(index)] : QRect();
}

void ReBarControl::SetBandBackground(int index, const QImage& image) {
    if (index < 0 || index >= BandCount()) return;
    bands_[size_t(index)].background = image;
    update();
}

void ReBarControl::Relayout() {
    QWidget* parent = parentWidget();
    // Without CCS_NOPARENTALIGN or CCS_NORESIZE the bar spans its parent's width at 0,0.
    const bool alongParent = parent && !(style_ & (CCS_NOPARENTALIGN | CCS_NORESIZE));
    const int barWidth = alongParent ? parent->width() : width();
    // Bands go side by side; a band that does not fit beside the ones before it starts
    // a new row. The last band of a row takes the rest of the row.
    std::vector<std::vector<size_t>> rows;
    int x = 0;
    for (size_t i = 0; i < bands_.size(); ++i) {
        // The width a band needs: gripper 6, caption 40, minimum 100 and gap 2 give 148.
        const int natural = kGripper + CaptionWidth(bands_[i]) + bands_[i].minimum.width() + kGap;
        // x > 0 puts a band wider than the bar alone on a row instead of leaving an empty row
        // before it.
        if (rows.empty() || (x > 0 && x + natural > barWidth)) {
            rows.emplace_back();
            x = 0;
        }
        rows.back().push_back(i);
        x += natural;
    }
    rows_ = int(rows.size());
    rects_.assign(bands_.size(), QRect());
    int top = 0;
    for (const std::vector<size_t>& row : rows) {
        int rowHeight = 0;
        for (size_t i : row) rowHeight = std::max(rowHeight, bands_[i].minimum.height());
        rowHeight += 2 * kGap;
        x = 0;
        for (size_t k = 0; k < row.size(); ++k) {
            const Band& b = bands_[row[k]];
            const int natural = kGripper + CaptionWidth(b) + b.minimum.width() + kGap;
            // Example: a bar 400 wide with natural widths 148 and 120 gives the second band 400 -
            // 148 = 252.
            const int w = k + 1 == row.size() ? std::max(natural, barWidth - x) : natural;
            rects_[row[k]] = QRect(x, top, w, rowHeight);
            if (b.child)
                b.child->setGeometry(x + kGripper + CaptionWidth(b), top + kGap, w - kGripper - CaptionWidth(b) - kGap,
                                     rowHeight - 2 * kGap);
            x += w;
        }
        top += rowHeight;
    }
    // With no bands the bar is 4 pixels high.
    const int height = rows.empty() ? 2 * kGap : top;
    if (alongParent) setGeometry(0, 0, barWidth, height);
    update();
    // Sent only when the height differs from the last one reported.
    if (height != lastHeight_) {
        lastHeight_ = height;
        NotifyHeaderOnly(this, RBN_HEIGHTCHANGE);
    }
}

void ReBarControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Both sizes bound the loop, since rects_ follows bands_ only after a Relayout.
    for (size_t i = 0; i < bands_.size() && i < rects_.size(); ++i) {
        const Band& b = bands_[i];
        QRect r = rects_[i];
        if (b.back.isValid()) painter.fillRect(r, b.back);
        if (!b.background.isNull()) painter.drawTiledPixmap(r, QPixmap::fromImage(b.background));
        // The gripper: two raised lines at the band's left.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(r.left() + 2, r.top() + 3, r.left() + 2, r.bottom() - 3);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(r.left() + 3, r.top() + 3, r.left() + 3, r.bottom() - 3);
        if (!b.caption.isEmpty()) {
            painter.setPen(b.fore.isValid() ? b.fore : palette().color(QPalette::WindowText));
            painter.drawText(QRect(r.left() + kGripper, r.top(), CaptionWidth(b), r.height()), Qt::AlignCenter, b.caption);
        }
        // The separator is skipped for a band that reaches the bar's right edge.
        if ((style_ & RBS_BANDBORDERS) && r.right() < width() - 1) {
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawLine(r.right(), r.top() + 1, r.right(), r.bottom() - 1);
        }
    }
}

} // namespace gb
