#pragma once
// The pop-up topic of the help service: a small framed text near the pointer that
// never takes the input. It closes on Esc (or any key), on a click anywhere outside it,
// when another window becomes active and when the program loses the activation; it
// belongs to the window that asked for it, so that a modal dialog does not block it.
#include <QPointer>
#include <QTextBrowser>

namespace gb {

class HelpPopup : public QTextBrowser {
public:
    HelpPopup();
    ~HelpPopup() override;

    // Shows `html` at `at` (screen pixels), kept inside that screen's work area, over
    // `owner`'s window (nullptr: over the active window).
    void Popup(const QString& html, QPoint at, QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Watch(bool on);

    QPointer<QWidget> owner_;
    bool watching_ = false;
};

} // namespace gb
