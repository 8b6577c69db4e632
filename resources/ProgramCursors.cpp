#include "ProgramCursors.h"

#include <QPixmap>

namespace gb {

QCursor ProgramCursor(int id) {
    if (id != CursorMoveEntry && id != CursorNoMove) return QCursor(Qt::ArrowCursor);
    const QPixmap picture(QStringLiteral(":/cursors/cursor%1.png").arg(id));
    if (picture.isNull()) return QCursor(Qt::ArrowCursor);
    // The arrow points from its top left corner; the "no" sign is centred.
    return id == CursorMoveEntry ? QCursor(picture, 1, 1) : QCursor(picture, picture.width() / 2, picture.height() / 2);
}

} // namespace gb
