/*
 * Shows a delayed, optionally cancellable progress dialog for work that runs on the UI thread.
 * Start stamps the time and clears the counts. Each Step records the counts, polls Esc and builds
 * the dialog through Show once Delay has passed. While the dialog exists, Step also refreshes the
 * bar and count label and pumps events. ProgressDialog keeps a reference to this object and only
 * ever sets cancelled_, which Step returns negated. Finish, also run by the destructor, hides and
 * releases the dialog and forgets its child widgets.
 */
#include "ClassProgressWindow.h"

#include "platform/Clock.h"
#include "platform/KeyState.h"
#include "platform/window/EventPump.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace gb {
namespace {

// The window's layout in pixels.
constexpr int kWidth = 360, kMargin = 12, kTextHeight = 20, kBarHeight = 18, kButtonWidth = 88, kButtonHeight = 26;

// Formats a count with commas every three digits from the right; negative values print as 0.
std::string Grouped(int64_t value) {
    std::string digits = std::to_string(std::max<int64_t>(value, 0));
    // Commas go in from the right end. For "1234567" (size 7), at starts at 4, giving "1234,567",
    // then 1, giving "1,234,567"; at reaching 0 stops a leading comma.
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return digits;
}

} // namespace

// Esc and the close box stop the work only where stopping is safe; otherwise they do
// nothing, and the window stays until the work is done.
class ClassProgressWindow::ProgressDialog : public QDialog {
public:
    ProgressDialog(QWidget* owner, ClassProgressWindow& progress) : QDialog(owner), progress_(progress) {}

    // QDialog routes Esc here. Overriding it keeps the dialog open; the flag is read by the work
    // loop through Step's return value.
    void reject() override {
        if (progress_.Cancellable) progress_.cancelled_ = true;
    }

protected:
    // Ignoring the event keeps the window up; the close box then takes the same path as Esc.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        reject();
    }

private:
    ClassProgressWindow& progress_;
};

ClassProgressWindow::ClassProgressWindow() = default;

// The dialog holds a reference to this object, so it is torn down here before that reference can
// dangle.
ClassProgressWindow::~ClassProgressWindow() { Finish(); }

// started_ is the base for the Delay test in Step, and clearing cancelled_ lets the same object
// run another piece of work.
void ClassProgressWindow::Start() {
    started_ = TimeGetTime();
    done_ = total_ = 0;
    cancelled_ = false;
}

bool ClassProgressWindow::Step(int64_t done, int64_t total) {
    done_ = done;
    total_ = total;
    // As in the editor's loops, Esc is seen through the key state even before the
    // window is there to take it.
    if (Cancellable && (uint16_t(GetAsyncKeyState(VK_ESCAPE)) & 0x8000)) cancelled_ = true;
    // shown_ is set by Show and not cleared by Start or Finish, so this object builds the dialog
    // at most once.
    if (!window_ && !shown_ && TimeGetTime() - started_ >= Delay) Show();
    if (window_) {
        Refresh();
        // Pending events run here, so the dialog paints and its button's click reaches reject
        // between steps.
        PumpWindowEvents(true);
    }
    return !cancelled_;
}

void ClassProgressWindow::Finish() {
    bar_.Destroy();
    if (window_) {
        window_->hide();
        window_.Reset();
    }
    textLabel_ = countLabel_ = nullptr;
    cancelButton_ = nullptr;
}

QDialog* ClassProgressWindow::Window() const { return window_.Get(); }

// A zero or negative total reads as 0%. Otherwise the ratio is rounded: 1 of 3 gives 33.3, so 33.
// The clamp caps done > total at 100.
int32_t ClassProgressWindow::Percent() const {
    if (total_ <= 0) return 0;
    return std::clamp(int32_t(std::nearbyint(double(done_) / double(total_) * 100.0)), 0, 100);
}

std::string ClassProgressWindow::CountText() const {
    switch (Unit) {
    case CountItems: return Grouped(done_) + " / " + Grouped(total_);
    // Kilobytes round up: 1500 of 4096 bytes reads "2 / 4 KB", while 0 stays 0.
    case CountBytes: return Grouped((done_ + 1023) / 1024) + " / " + Grouped((total_ + 1023) / 1024) + " KB";
    default: return {};
    }
}

void ClassProgressWindow::Show() {
    shown_ = true;
    // The dialog is parented to the owner's widget and is kept by window_.
    auto* window = new ProgressDialog(WidgetOf(hOwnerWnd), *this);
    window_.Reset(window);
    // With delete-on-close off, window_ alone decides when the dialog goes.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // The close box appears only when cancelling is allowed, matching what reject does.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           (Cancellable ? Qt::WindowCloseButtonHint : Qt::WindowType(0)));
    window->setWindowModality(Qt::ApplicationModal);
    window->setWindowTitle(QString::fromStdString(Caption));

    // y stacks the rows. Text ends at 38 and the bar at 56. With Cancellable the button row ends
    // at 88, so the height is 100; with only a count the height is 94; with neither it is 68.
    int y = kMargin;
    textLabel_ = new QLabel(QString::fromStdString(Text), window);
    textLabel_->setGeometry(kMargin, y, kWidth - 2 * kMargin, kTextHeight);
    y += kTextHeight + 6;
    bar_.Style = 1; // smooth
    bar_.Create(HandleOf(window), 0);
    bar_.Move(kMargin, y, kWidth - 2 * kMargin, kBarHeight);
    y += kBarHeight;
    countLabel_ = new QLabel(window);
    // The gap under the bar appears only when a count or button follows it.
    if (Unit != CountNone || Cancellable) y += 6;
    // The count shares its row with the button, so it is narrowed by the button's width plus an
    // 8-pixel gap.
    countLabel_->setGeometry(kMargin, y, kWidth - 2 * kMargin - (Cancellable ? kButtonWidth + 8 : 0), kTextHeight);
    if (Cancellable) {
        cancelButton_ = new QPushButton(QStringLiteral("キャンセル"), window);
        cancelButton_->setGeometry(kWidth - kMargin - kButtonWidth, y, kButtonWidth, kButtonHeight);
        // As the default button, it also answers Enter.
        cancelButton_->setDefault(true);
        // The button goes through reject, the same single path as Esc and the close box.
        QObject::connect(cancelButton_, &QPushButton::clicked, window, [window] { window->reject(); });
        y += kButtonHeight;
    } else if (Unit != CountNone) {
        y += kTextHeight;
    }
    const QSize size(kWidth, y + kMargin);
    window->setFixedSize(size);
    // Over the middle of its owner; just under an owner too small to hold it (the main
    // window is a narrow strip), or above it when there is no room below.
    if (QWidget* owner = window->parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        QPoint place = area.center() - QPoint(size.width() / 2, size.height() / 2);
        // This is the fallback for an owner smaller than the dialog: left-aligned, just below the
        // owner's frame.
        if (area.width() < size.width() || area.height() < size.height()) {
            place = QPoint(area.left(), area.bottom() + 8);
            if (const QScreen* screen = owner->screen()) {
                const QRect room = screen->availableGeometry();
                // If the dialog would run off the bottom of the usable screen area, it moves above
                // the owner.
                if (place.y() + size.height() + 32 > room.bottom()) place.setY(area.top() - size.height() - 40);
                // The std::max keeps the upper bound from falling below the lower one, as
                // std::clamp requires, when the screen is narrower than the dialog.
                place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - size.width())));
            }
        }
        window->move(place);
    }
    window->show();
    window->activateWindow();
    if (cancelButton_) cancelButton_->setFocus(Qt::OtherFocusReason);
}

void ClassProgressWindow::Refresh() {
    const int32_t percent = Percent();
    // The bar and label are redrawn only when their content changes, so fast loops with small
    // steps cost no painting.
    if (bar_.Percent() != percent) {
        bar_.SetPercent(percent);
        bar_.Refresh();
    }
    const QString count = QString::fromStdString(CountText());
    if (countLabel_ && countLabel_->text() != count) {
        countLabel_->setText(count);
        countLabel_->repaint();
    }
}

} // namespace gb
