#pragma once
// The progress of a long piece of work done on the user-interface thread (opening a
// large album, erasing many galleries, copying a music file). The work reports each
// step; once it has lasted longer than a moment the small window appears over its
// owner with what is being done, a bar and the count, and the windows are kept
// painted between the steps. Short work never shows it. Where stopping halfway is
// safe, the window offers "キャンセル", and Esc does the same; the work then stops
// after the step in hand.
//
// While the window is shown it is modal: the other windows keep painting but take no
// input until the work is done. Time is the platform's clock.
#include "ClassProgress.h"
#include "platform/OwnedWidget.h"
#include "platform/WindowHandle.h"

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QPushButton;

namespace gb {

class ClassProgressWindow {
public:
    // How the count under the bar reads.
    enum CountUnit : int32_t { CountNone = 0, CountItems = 1, CountBytes = 2 };

    ClassProgressWindow();
    ~ClassProgressWindow();
    ClassProgressWindow(const ClassProgressWindow&) = delete;
    ClassProgressWindow& operator=(const ClassProgressWindow&) = delete;

    // Set before Start.
    Hwnd hOwnerWnd = 0;
    std::string Caption;           // the window's caption
    std::string Text;              // what is being done
    CountUnit Unit = CountNone;
    bool Cancellable = false;      // offers "キャンセル" and Esc
    uint32_t Delay = 500;          // milliseconds of work before the window appears

    // The work begins now.
    void Start();
    // `done` of `total` are finished. Shows the window once the work has lasted Delay,
    // moves the bar and lets the windows repaint. False once the user asked to stop.
    bool Step(int64_t done, int64_t total);
    // The work is over: the window goes.
    void Finish();

    bool Shown() const { return shown_; }    // the window appeared at some time
    bool Cancelled() const { return cancelled_; }
    int32_t Percent() const;
    // The window while it is on the screen, else nullptr.
    QDialog* Window() const;
    // The count as it reads under the bar.
    std::string CountText() const;

private:
    class ProgressDialog;

    void Show();
    void Refresh();

    uint32_t started_ = 0;
    int64_t done_ = 0;
    int64_t total_ = 0;
    bool shown_ = false;
    bool cancelled_ = false;
    OwnedWidget<QDialog> window_;
    QLabel* textLabel_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    ClassProgress bar_;
};

} // namespace gb
