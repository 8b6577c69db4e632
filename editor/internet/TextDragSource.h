#pragma once
// Drags the selected text out of a line edit with copy or move, as the line edit's own
// drag does, but asks its owner first each time a drag is about to start: a refused
// drag does not start and the selection stays. A press and release without a drag
// places the cursor, as a click does.
#include <QObject>
#include <QPoint>
#include <functional>

class QLineEdit;

namespace gb {

class TextDragSource : public QObject {
public:
    // `mayStart` answers whether the drag that is about to start may go on.
    TextDragSource(QLineEdit* box, std::function<bool()> mayStart);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InSelection(const QPoint& at) const;
    void StartDrag();

    QLineEdit* box_;
    std::function<bool()> mayStart_;
    bool pending_ = false;
    QPoint pressedAt_;
};

} // namespace gb
