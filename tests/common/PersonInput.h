#pragma once
// Input as a person gives it, for the in-process tests: a button is pressed with the
// mouse (down and up over it), never by calling its click().
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

namespace gb::test {

// The left button goes down and up over the button: in the middle of a push button, on
// the box of a check or option button (which take clicks only on their box and text).
inline void PressButton(QAbstractButton* button) {
    const bool boxed = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    const QPoint at = boxed ? QPoint(6, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace gb::test
