/*
 * Gives the gallery dialog's page container its colours, its control lists and its Alt access
 * keys. Colours are kept as 0x00BBGGRR values and pushed into the widget's palette after every
 * change. Access keys become window-wide shortcuts that report to the Events handlers.
 */
#include "ControlPage.h"

#include "platform/KeyState.h"
#include "platform/draw/ColorRef.h"

#include <QShortcut>

namespace gb {

ControlPage::ControlPage(QWidget* parent) : QWidget(parent) {
    // Placed on a window, it takes the window's colours.
    const QPalette& window = parent ? parent->palette() : palette();
    backColor_ = FromQRgb(window.color(QPalette::Window).rgb());
    foreColor_ = FromQRgb(window.color(QPalette::WindowText).rgb());
    ApplyColours();
}

void ControlPage::SetBackColor(uint32_t colour) {
    // The top byte is dropped: 0x80FF0000 is stored as 0x00FF0000.
    backColor_ = colour & 0xFFFFFF;
    ApplyColours();
}

void ControlPage::SetForeColor(uint32_t colour) {
    foreColor_ = colour & 0xFFFFFF;
    ApplyColours();
}

void ControlPage::ApplyColours() {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(backColor_));
    p.setColor(QPalette::WindowText, ToQColor(foreColor_));
    setPalette(p);
    // Without auto-fill, the Window colour set above would not be painted behind the children.
    setAutoFillBackground(true);
}

std::vector<QWidget*> ControlPage::Children() const {
    std::vector<QWidget*> children;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) children.push_back(child);
    return children;
}

std::vector<QWidget*> ControlPage::Neighborhoods() const {
    std::vector<QWidget*> neighbours;
    if (!parentWidget()) return neighbours;
    for (QWidget* child : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != this) neighbours.push_back(child);
    return neighbours;
}

void ControlPage::SetAccessKey(const std::string& keys) {
    // The old shortcuts are deleted later, so a call made from inside a shortcut's own handler
    // does not delete the sender while it runs.
    for (QShortcut* shortcut : shortcuts_) shortcut->deleteLater();
    shortcuts_.clear();
    accessKey_ = keys;
    for (QChar key : QString::fromStdString(keys)) {
        const QChar upper = key.toUpper();
        // Example: keys "ab" make Alt+A and Alt+B. Each shortcut reports the virtual key of the
        // upper-case character.
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(upper.unicode())), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, upper] {
            if (Events.AccessKeyPress) Events.AccessKeyPress(int16_t(VirtualKeyFromQtKey(int(upper.unicode()))));
        });
        shortcuts_.push_back(shortcut);
    }
}

void ControlPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (Events.Show) Events.Show();
}

void ControlPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (Events.Hide) Events.Hide();
}

} // namespace gb
