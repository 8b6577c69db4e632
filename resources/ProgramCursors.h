#pragma once
// The program's own mouse pointers, drawn by resources/editor/DrawEditorPictures.cpp:
// 11 an arrow carrying a dashed box (an entry being moved), 12 a "no" sign (nothing can
// be moved from here).
#include <QCursor>

namespace gb {

enum ProgramCursorId : int { CursorMoveEntry = 11, CursorNoMove = 12 };

// The pointer with resource number `id`, its hot spot where the picture points; Qt's
// arrow for a number the program does not carry.
QCursor ProgramCursor(int id);

} // namespace gb
