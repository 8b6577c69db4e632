/*
 * Acts on any QAbstractButton through style bits in its window long and the matching Qt properties
 * (flat, icon, stylesheet alignment). SetEscape records a widget and moves the focus to it at
 * once; BlurFocus takes the focus from a button and gives it back to that widget by sending focus
 * messages. busy_ blocks a nested BlurFocus while those messages are sent.
 */
#include "ClassButton.h"

#include "platform/WindowMessages.h"
#include "platform/window/WindowProcedure.h"
#include "platform/window/WindowStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

namespace gb {
namespace {

void SetBits(QAbstractButton* target, uint32_t clear, uint32_t set) {
    Hwnd h = HandleOf(target);
    // Read, clear, then set: clearing 0x300 and setting 0x200 leaves every other bit as it was.
    SetWindowLong(h, GWL_STYLE, (GetWindowLong(h, GWL_STYLE) & ~clear) | set);
}

} // namespace

void ClassButton::SetEscape(QWidget* control) {
    escape_ = control;
    if (!control) return;
    if (QWidget* focus = QApplication::focusWidget()) SendMessage(HandleOf(focus), WM_KILLFOCUS, 0, 0);
    SendMessage(HandleOf(control), WM_SETFOCUS, 0, 0);
}

void ClassButton::BlurFocus(QAbstractButton* Target, int32_t Click) {
    if (busy_ || !Target) return;
    // A button held down by the mouse loses its press when the focus leaves it, and the
    // click would never come; the focus moves once the button is released instead.
    if (Target->isDown() && Click != 1) {
        QObject::connect(
            Target, &QAbstractButton::released, Target,
            [this, target = QPointer<QAbstractButton>(Target)] {
                // The QPointer skips a button destroyed before its release; the single-shot
                // connection runs once per press.
                if (target) BlurFocus(target);
            },
            Qt::SingleShotConnection);
        return;
    }
    busy_ = true;
    SendMessage(HandleOf(Target), WM_KILLFOCUS, 0, 0);
    if (escape_) SendMessage(HandleOf(escape_), WM_SETFOCUS, 0, 0);
    // The low and high words of lParam give a press at 1, 1 in the button.
    if (Click == 1) SendMessage(HandleOf(Target), WM_LBUTTONDOWN, MK_LBUTTON, 0x00010001);
    busy_ = false;
}

void ClassButton::FlatStyle(QAbstractButton* Target, bool Value) {
    if (!Target) return;
    SetBits(Target, 0x8000, Value ? 0x8000 : 0);
    if (auto* push = qobject_cast<QPushButton*>(Target)) push->setFlat(Value);
}

void ClassButton::Style(QAbstractButton* Target, int32_t Value, const QImage& picture, bool isIcon) {
    if (!Target) return;
    SetBits(Target, 0x1000, Value == 1 ? 0x1000 : 0);
    if (picture.isNull()) {
        SetBits(Target, 0x80 | 0x40, 0);
        Target->setIcon(QIcon());
        return;
    }
    // Both picture bits are cleared first, so only one of 0x40 and 0x80 is ever set.
    SetBits(Target, 0x80 | 0x40, isIcon ? 0x40 : 0x80);
    Target->setIcon(QIcon(QPixmap::fromImage(picture)));
    Target->setIconSize(picture.size());
}

void ClassButton::Alignment(QAbstractButton* Target, int32_t Value) {
    if (!Target) return;
    // Value 0 gives 0x100 and "left", 1 gives 0x200 and "right", 2 gives 0x300 and "center"; any
    // other value clears the bits but still centres the text.
    uint32_t bits = Value == 0 ? 0x100 : Value == 1 ? 0x200 : Value == 2 ? 0x300 : 0;
    SetBits(Target, 0x300, bits);
    const char* align = Value == 0 ? "left" : Value == 1 ? "right" : "center";
    Target->setStyleSheet(QStringLiteral("text-align: %1;").arg(align));
}

} // namespace gb
