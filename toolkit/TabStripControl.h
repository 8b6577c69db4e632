#pragma once
// The tab control: a row of tabs over a framed display area where the pages go. With
// the multi-line style, tabs that do not fit the width go on to further rows, the row
// of the selected tab next to the display area. A change of tab by the user sends
// TCN_SELCHANGE to the parent.
#include "ToolkitSupport.h"
#include "platform/window/WindowStyle.h"

#include <QStyleOptionTab>
#include <QTabBar>
#include <QWidget>
#include <functional>
#include <vector>

namespace gb {

enum : int { TCN_SELCHANGE = -551 };

// The tab bar that holds the tabs (captions, pictures, tool tips, the selection); it
// also measures and describes each tab for the rows drawn by the control.
class TabRowBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    QSize TabSize(int index) const { return tabSizeHint(index); }
    void Describe(QStyleOptionTab* option, int index) const { initStyleOption(option, index); }
    // Called after a tab was added or removed.
    std::function<void()> TabsChanged;

protected:
    void tabInserted(int index) override {
        QTabBar::tabInserted(index);
        if (TabsChanged) TabsChanged();
    }
    void tabRemoved(int index) override {
        QTabBar::tabRemoved(index);
        if (TabsChanged) TabsChanged();
    }
};

class TabStripControl : public QWidget, public StyledWindow, public ToolTipHost {
public:
    explicit TabStripControl(QWidget* parent);

    void WindowStyleChanged(uint32_t style, uint32_t exStyle) override;
    void SetToolTip(int key, const QString& text) override;

    QTabBar* Bar() const { return bar_; }
    // The rows of tabs: 0 without tabs, more than one when the tabs wrap.
    int Rows() const;
    // Where tab `index` is drawn, in this window's coordinates.
    QRect TabRect(int index) const;
    void SetImageList(std::intptr_t handle);
    void SetTabImage(int index, int image);
    // Changes the tab without telling the parent.
    void SetCurrent(int index);
    // The area inside the frame below the tabs, in this window's coordinates.
    QRect DisplayRect() const;
    void SetMinimumTabWidth(int width);
    void SetItemSize(int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Layout();
    // The tabs in rows for the current width; one row when they fit.
    std::vector<std::vector<int>> WrapRows() const;
    int TabsHeight() const;

    uint32_t style_ = 0;
    TabRowBar* bar_;
    // Wrapped tabs, top row first (the bar itself is hidden then), and their places.
    std::vector<std::vector<int>> rows_;
    std::vector<QRect> tabRects_;
    std::intptr_t imageList_ = 0;
    bool quiet_ = false;
};

} // namespace gb
