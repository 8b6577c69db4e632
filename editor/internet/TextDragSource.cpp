/*
 * Replaces a line edit's built-in text drag with one run from an event filter. A left press on the
 * selection is swallowed and remembered in pending_ and pressedAt_. A move past the platform's
 * drag distance starts the drag, and a release without a drag places the cursor. StartDrag asks
 * the mayStart callback first, offers only copy for a read-only box, and deletes the selection
 * after a move to another target.
 */
#include "TextDragSource.h"

#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace gb {

TextDragSource::TextDragSource(QLineEdit* box, std::function<bool()> mayStart)
    : QObject(box), box_(box), mayStart_(std::move(mayStart)) {
    box_->setDragEnabled(false); // the drags start here instead
    box_->installEventFilter(this);
}

bool TextDragSource::InSelection(const QPoint& at) const {
    // Only Normal echo mode qualifies, so the text of a password field never becomes drag data.
    if (!box_->hasSelectedText() || box_->echoMode() != QLineEdit::Normal) return false;
    const int position = box_->cursorPositionAt(at);
    // selectionEnd is exclusive: with start 2 and end 5, positions 2, 3 and 4 count.
    return position >= box_->selectionStart() && position < box_->selectionEnd();
}

bool TextDragSource::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !InSelection(mouse->position().toPoint())) return false;
        // Held on the selection: a drag may follow, so the selection stays for now.
        pending_ = true;
        pressedAt_ = mouse->position().toPoint();
        // Swallowing the press keeps the line edit from clearing the selection or moving the
        // cursor.
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!pending_ || !(mouse->buttons() & Qt::LeftButton)) return false;
        // Small moves are swallowed too, so the line edit does not start selecting; a move of (3,
        // 4) has length 7, which is under a drag distance of 10.
        if ((mouse->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return true;
        // Cleared before exec's nested event loop runs, so a later release is not taken for a
        // click.
        pending_ = false;
        StartDrag();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!pending_) return false;
        // A click on the selection: the cursor goes where it was clicked.
        pending_ = false;
        box_->setCursorPosition(box_->cursorPositionAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
        return true;
    }
    default:
        return false;
    }
}

void TextDragSource::StartDrag() {
    if (mayStart_ && !mayStart_()) return;
    // The box may be destroyed during the drag; the guard is then null and del is skipped.
    QPointer<QLineEdit> box = box_;
    auto* data = new QMimeData;
    data->setText(box_->selectedText());
    auto* drag = new QDrag(box_);
    drag->setMimeData(data);
    const Qt::DropActions allowed = box_->isReadOnly() ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
    const Qt::DropAction done = drag->exec(allowed, Qt::CopyAction);
    // Moved somewhere else: the text leaves the box.
    if (box && done == Qt::MoveAction && drag->target() != box && !box->isReadOnly()) box->del();
}

} // namespace gb
