/*
 * Swaps a scroll bar for a size grip placed where the bar was in the same container. SetTarget
 * builds the grip, hides the bar and watches the container's events. Each resize of the container
 * then runs Form_Resize, which, with AutoAnchor on, pins the grip to the inner lower right corner.
 */
#include "ClassGrip.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>

namespace gb {
namespace {

// The grip in the corner: with the fixed look a plain box in the button colour (the
// size box), else the style's grip with its ridges; both size the window.
class SizeBox : public QSizeGrip {
public:
    SizeBox(QWidget* parent, bool plain) : QSizeGrip(parent), plain_(plain) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!plain_) return QSizeGrip::paintEvent(event);
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
    }

private:
    bool plain_;
};

} // namespace

ClassGrip::~ClassGrip() = default;

// A temporary widget supplies the application style. X and Y read the same scroll-bar extent
// metric, so the grip is square.
int32_t ClassGrip::X() const { return QWidget().style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
int32_t ClassGrip::Y() const { return QWidget().style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

void ClassGrip::SetTarget(QScrollBar* target) {
    if (!target || !target->parentWidget()) return;
    // The old container stops sending resizes here; QPointer leaves target_ null once the old
    // scroll bar is gone.
    if (target_ && target_->parentWidget()) target_->parentWidget()->removeEventFilter(this);
    grip_.Reset();
    target_ = target;
    QWidget* container = target->parentWidget();
    auto* grip = new SizeBox(container, AllowFixedMode);
    grip->setGeometry(target->x(), target->y(), X(), Y());
    grip->setCursor(Qt::SizeFDiagCursor);
    grip->setVisible(!target->isHidden());
    target->hide();
    grip_.Reset(grip);
    container->installEventFilter(this);
    if (autoAnchor_) Form_Resize();
}

QWidget* ClassGrip::Grip() const { return grip_.Get(); }

void ClassGrip::SetAutoAnchor(bool value) {
    autoAnchor_ = value;
    if (value && grip_) Form_Resize();
}

void ClassGrip::Form_Resize() {
    if (!autoAnchor_ || !grip_ || !grip_->parentWidget()) return;
    QRect inner = grip_->parentWidget()->contentsRect();
    // right()+1 is the edge just past the area: with an area 200 pixels wide starting at 0 and a
    // grip 16 wide, x = 199+1-16 = 184.
    grip_->move(inner.right() + 1 - grip_->width(), inner.bottom() + 1 - grip_->height());
    grip_->raise();
}

bool ClassGrip::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && grip_ && watched == grip_->parentWidget()) Form_Resize();
    // Returning false lets the container still handle its resize as usual.
    return false;
}

} // namespace gb
