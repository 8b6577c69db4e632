/*
 * Helpers shared by the windows: error logging, colouring input controls after their enabled and
 * locked state, the checked option of a button group, and raw key and mouse queries.
 */
#include "GeneralMain.h"

#include "platform/EventLog.h"
#include "platform/KeyState.h"
#include "platform/ProgramState.h"
#include "platform/WindowMessages.h"
#include "platform/draw/ColorRef.h"
#include "shell/GeneralWin32ExAPI.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace gb {

namespace {
struct HelpFilePath {
    std::string path;
};
} // namespace

// A reference, so assigning HelpFile writes straight into that program part's path.
std::string& HelpFile = ProgramPart<HelpFilePath>().path;

void LogError(std::string& text, const ErrorRecord& error) {
    // The text is taken by reference, so a caller passing an empty string also gets the composed
    // description back.
    if (text.empty()) {
        text = error.Description + " ｴﾗｰ #" + std::to_string(error.Number) + " ﾗｲﾌﾞﾗﾘ " + error.Source + " #" +
               std::to_string(error.LastDllError);
    }
    WriteEventLog(text);
}

namespace {

void Paint(QWidget* control, SystemColour back, SystemColour fore) {
    QPalette palette = control->palette();
    for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button}) palette.setColor(role, ToQColor(SystemColor(back)));
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, ToQColor(SystemColor(fore)));
    control->setPalette(palette);
    // Auto-fill makes the widget paint its Window colour behind itself.
    control->setAutoFillBackground(true);
}

// A text box or combo box that the user cannot change.
bool IsTextControl(QWidget* control, bool& locked) {
    // The comma operator stores the read-only flag and still returns true, so kind and lock come
    // back separately.
    if (auto* e = qobject_cast<QLineEdit*>(control)) return locked = e->isReadOnly(), true;
    if (auto* e = qobject_cast<QTextEdit*>(control)) return locked = e->isReadOnly(), true;
    if (auto* e = qobject_cast<QPlainTextEdit*>(control)) return locked = e->isReadOnly(), true;
    // A combo box is locked only when it is not editable and also carries a true "locked"
    // property.
    if (auto* c = qobject_cast<QComboBox*>(control)) return locked = !c->isEditable() && c->property("locked").toBool(), true;
    return false;
}

} // namespace

void ApplyControlColours(const std::vector<QWidget*>& controls) {
    for (QWidget* control : controls) {
        if (!control) continue;
        bool locked = false;
        // Disabled is tested first, so a disabled read-only box gets grey text, not button text.
        if (!control->isEnabled()) Paint(control, ColorButtonFace, ColorGrayText);
        else if (IsTextControl(control, locked) && locked) Paint(control, ColorButtonFace, ColorButtonText);
        else Paint(control, ColorWindow, ColorWindowText);
    }
}

int SelectedOption(const std::vector<QAbstractButton*>& group) {
    int selected = -1;
    for (size_t i = 0; i < group.size(); ++i)
        if (group[i] && group[i]->isChecked()) selected = int(i);
    return selected;
}

bool IsKeyDown(int virtualKey, bool sinceLastQuery) {
    auto state = static_cast<uint16_t>(GetAsyncKeyState(virtualKey));
    // The masks follow GetAsyncKeyState: the high bits report the key down now, the low bits a
    // press since the previous call.
    return sinceLastQuery ? (state & 0x000F) != 0 : (state & 0xF000) != 0;
}

void SendRightClick(Hwnd window) { SendMessage(window, WM_RBUTTONDOWN, 0, 0); }

} // namespace gb
