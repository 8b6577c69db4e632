/*
 * Wraps a TabRowBar that keeps the tabs' data (captions, icons, tool tips, selection) and, while
 * the tabs fit one row, shows and draws them itself. With the multi-line style and tabs that
 * overflow the width, Layout hides the bar and works out one rectangle per tab; paintEvent,
 * mousePressEvent and keyPressEvent then use those rectangles instead of the bar. Layout runs
 * after every change that can move a tab: style, icons, sizes, resizes, insertions, removals and
 * selection changes. Selection changes reach the parent as TCN_SELCHANGE unless SetCurrent raised
 * quiet_, and the focus sits on the bar while it shows and on this control while it is hidden.
 */
#include "TabStripControl.h"

#include "ImageListStore.h"
#include "platform/window/WindowProcedure.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <QStyleOptionTabWidgetFrame>

namespace gb {
namespace {

enum : uint32_t { TCS_FLATBUTTONS = 0x8, TCS_HOTTRACK = 0x40, TCS_MULTILINE = 0x200 };
enum { ImageRole = 0 };

} // namespace

// TabsChanged keeps the rows in step with tabs added or removed through Bar().
TabStripControl::TabStripControl(QWidget* parent) : QWidget(parent), bar_(new TabRowBar(this)) {
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    AddMessageSource(bar_, this);
    setFocusProxy(bar_);
    bar_->TabsChanged = [this] { Layout(); };
    connect(bar_, &QTabBar::currentChanged, this, [this](int) {
        Layout(); // the selected tab's row moves next to the display area
        // The handler runs within setCurrentIndex, so quiet_ set by SetCurrent is still true here.
        if (!quiet_) NotifyHeaderOnly(this, TCN_SELCHANGE);
    });
}

void TabStripControl::WindowStyleChanged(uint32_t style, uint32_t) {
    style_ = style;
    bar_->setDocumentMode(style & TCS_FLATBUTTONS);
    // Without the multi-line style one row scrolls with buttons instead of wrapping.
    bar_->setUsesScrollButtons(!(style & TCS_MULTILINE));
    Layout();
}

void TabStripControl::SetToolTip(int key, const QString& text) { bar_->setTabToolTip(key, text); }

void TabStripControl::SetImageList(std::intptr_t handle) {
    imageList_ = handle;
    if (ImageListData* list = ImageListOf(handle)) bar_->setIconSize(list->size);
    // Reapplies each tab's stored image index from tabData so the icons follow the new list; a tab
    // never given an image reads 0.
    for (int i = 0; i < bar_->count(); ++i) SetTabImage(i, bar_->tabData(i).toInt());
}

void TabStripControl::SetTabImage(int index, int image) {
    bar_->setTabData(index, image);
    QImage picture = ImageListImage(imageList_, image);
    // A null image, such as an index the list does not hold, clears the icon.
    bar_->setTabIcon(index, picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
    Layout();
}

void TabStripControl::SetCurrent(int index) {
    quiet_ = true;
    bar_->setCurrentIndex(index);
    quiet_ = false;
}

QRect TabStripControl::DisplayRect() const {
    QRect area = rect();
    // Example: a 200 by 150 control with tabs 24 high gives QRect(3, 27, 194, 120) after the 3
    // pixel inset.
    area.setTop(TabsHeight());
    return area.adjusted(3, 3, -3, -3);
}

int TabStripControl::Rows() const {
    if (bar_->count() == 0) return 0;
    // Empty rows_ means the bar shows its tabs in a single row.
    return rows_.empty() ? 1 : int(rows_.size());
}

QRect TabStripControl::TabRect(int index) const {
    if (!rows_.empty()) return index >= 0 && index < int(tabRects_.size()) ? tabRects_[size_t(index)] : QRect();
    // The bar's own rectangle, moved from the bar's coordinates into this window's.
    return bar_->tabRect(index).translated(bar_->pos());
}

int TabStripControl::TabsHeight() const {
    // QRect::bottom is inclusive, hence the + 1.
    if (rows_.empty()) return bar_->geometry().bottom() + 1;
    int bottom = 0;
    for (const QRect& r : tabRects_) bottom = std::max(bottom, r.bottom() + 1);
    return bottom;
}

std::vector<std::vector<int>> TabStripControl::WrapRows() const {
    std::vector<std::vector<int>> rows;
    int x = 0;
    for (int i = 0; i < bar_->count(); ++i) {
        const int w = bar_->TabSize(i).width();
        // The x > 0 test keeps a tab wider than the control alone on its row instead of leaving an
        // empty row; with width 100 and tabs 40, 40, 40 the rows are {0, 1} and {2}.
        if (rows.empty() || (x > 0 && x + w > width())) {
            rows.emplace_back();
            x = 0;
        }
        rows.back().push_back(i);
        x += w;
    }
    return rows;
}

void TabStripControl::SetMinimumTabWidth(int width) {
    // Each of these setters replaces the bar's whole style sheet, so a call drops what the other
    // one set.
    bar_->setStyleSheet(width > 0 ? QStringLiteral("QTabBar::tab { min-width: %1px; }").arg(width) : QString());
    Layout();
}

void TabStripControl::SetItemSize(int width, int height) {
    QString sheet;
    // Equal minimum and maximum fix the size; zero or less leaves that dimension to the style.
    if (width > 0) sheet += QStringLiteral("min-width: %1px; max-width: %1px;").arg(width);
    if (height > 0) sheet += QStringLiteral("min-height: %1px; max-height: %1px;").arg(height);
    bar_->setStyleSheet(sheet.isEmpty() ? QString() : "QTabBar::tab { " + sheet + " }");
    Layout();
}

void TabStripControl::Layout() {
    rows_.clear();
    tabRects_.clear();
    if (style_ & TCS_MULTILINE) {
        std::vector<std::vector<int>> rows = WrapRows();
        // One wrapped row leaves rows_ empty, so the bar keeps showing the tabs.
        if (rows.size() > 1) {
            // The row of the selected tab goes last, next to the display area, as the
            // rows turn over when another row's tab is chosen.
            const int current = bar_->currentIndex();
            // The last row is skipped as it already sits next to the display area; rotating puts
            // the row after r first and r last, so rows A, B, C with the selection in A become B,
            // C, A.
            for (size_t r = 0; r + 1 < rows.size(); ++r)
                if (std::find(rows[r].begin(), rows[r].end(), current) != rows[r].end()) {
                    std::rotate(rows.begin(), rows.begin() + long(r) + 1, rows.end());
                    break;
                }
            rows_ = rows;
        }
    }
    if (rows_.empty()) {
        // A missing focus proxy means an earlier layout had hidden the bar; the focus moves back
        // to it.
        if (!focusProxy()) { // the bar takes the focus again
            const bool focused = hasFocus();
            setFocusProxy(bar_);
            if (focused) bar_->setFocus();
        }
        bar_->show();
        QSize hint = bar_->sizeHint();
        // The bar is no wider than the control; its scroll buttons reach the tabs past that.
        bar_->setGeometry(0, 0, std::min(width(), hint.width()), hint.height());
        update();
        return;
    }
    // Every row but the last is spread over the whole width. The control takes the
    // focus itself while the bar is hidden.
    if (focusProxy()) {
        // The control copies the bar's focus policy so it can still take the focus while the bar
        // is hidden.
        const bool focused = bar_->hasFocus();
        setFocusProxy(nullptr);
        setFocusPolicy(bar_->focusPolicy());
        if (focused) setFocus();
    }
    bar_->hide();
    // Indexed by tab index, not by position in the rows.
    tabRects_.assign(size_t(bar_->count()), QRect());
    int top = 0;
    for (size_t r = 0; r < rows_.size(); ++r) {
        int rowHeight = 0, used = 0;
        for (int i : rows_[r]) {
            rowHeight = std::max(rowHeight, bar_->TabSize(i).height());
            used += bar_->TabSize(i).width();
        }
        // Only rows above the last are stretched to the full width.
        const int spare = r + 1 < rows_.size() ? std::max(0, width() - used) : 0;
        int x = 0;
        for (size_t k = 0; k < rows_[r].size(); ++k) {
            const int i = rows_[r][k];
            // Each tab gets an equal whole share of the spare width and the last one takes the
            // rest: width 300 with tabs 80, 80, 90 gives spare 50, so 96, 96, then 300 - 192 =
            // 108.
            int w = bar_->TabSize(i).width() + spare / int(rows_[r].size());
            if (k + 1 == rows_[r].size() && spare > 0) w = width() - x;
            tabRects_[size_t(i)] = QRect(x, top, w, rowHeight);
            x += w;
        }
        top += rowHeight;
    }
    update();
}

// A new width can change how the tabs wrap.
void TabStripControl::resizeEvent(QResizeEvent*) { Layout(); }

void TabStripControl::mousePressEvent(QMouseEvent* event) {
    // While the bar shows, it handles its own clicks.
    if (rows_.empty() || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    for (size_t i = 0; i < tabRects_.size(); ++i)
        if (tabRects_[i].contains(event->position().toPoint()) && bar_->isTabEnabled(int(i))) {
            setFocus(Qt::MouseFocusReason);
            bar_->setCurrentIndex(int(i));
            return;
        }
}

void TabStripControl::keyPressEvent(QKeyEvent* event) {
    if (rows_.empty()) return QWidget::keyPressEvent(event);
    // The arrow keys choose the neighbouring tab, as on the bar.
    const int step = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up     ? -1
                     : event->key() == Qt::Key_Right || event->key() == Qt::Key_Down ? 1
                                                                                      : 0;
    if (step == 0) return QWidget::keyPressEvent(event);
    // Disabled tabs are skipped; the search stops at either end without wrapping around.
    for (int i = bar_->currentIndex() + step; i >= 0 && i < bar_->count(); i += step)
        if (bar_->isTabEnabled(i)) {
            bar_->setCurrentIndex(i);
            break;
        }
}

void TabStripControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int tabsHeight = TabsHeight();
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts one pixel above the tabs' bottom so its top line meets them.
    frame.rect = QRect(0, tabsHeight - 1, width(), height() - tabsHeight + 1);
    frame.tabBarSize = QSize(width(), tabsHeight);
    frame.shape = QTabBar::RoundedNorth;
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
    // tabRects_ is empty in single-row mode, where only the frame is drawn here and the bar draws
    // the tabs.
    for (size_t i = 0; i < tabRects_.size(); ++i) {
        QStyleOptionTab tab;
        bar_->Describe(&tab, int(i));
        tab.rect = tabRects_[i];
        // Selection and focus come from the bar's current index and this control's focus, not from
        // what Describe filled in.
        tab.state = (tab.state & ~QStyle::State_HasFocus) | QStyle::State_Enabled;
        if (int(i) == bar_->currentIndex()) {
            tab.state |= QStyle::State_Selected;
            if (hasFocus()) tab.state |= QStyle::State_HasFocus;
        } else {
            tab.state &= ~QStyle::State_Selected;
        }
        if (!bar_->isTabEnabled(int(i))) tab.state &= ~QStyle::State_Enabled;
        // Each tab within its own place (and the line below it), as a tab bar clips
        // what the style draws: some styles fill past a selected tab's bottom edge.
        painter.save();
        // The clip reaches two pixels round the tab and one below it.
        painter.setClipRect(tab.rect.adjusted(-2, -2, 2, 1));
        style()->drawControl(QStyle::CE_TabBarTab, &tab, &painter, this);
        painter.restore();
    }
}

} // namespace gb
