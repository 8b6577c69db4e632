#pragma once
// A widget (or menu, dialog, any QObject) with one owner although Qt parents it to a
// window: Reset and the owner's end destroy it, unless its window has taken it down
// already.
#include <QPointer>
#include <memory>

namespace gb {

template <class Widget>
class OwnedWidget {
public:
    OwnedWidget() = default;
    explicit OwnedWidget(Widget* widget) : widget_(widget) {}
    ~OwnedWidget() { Reset(); }
    OwnedWidget(const OwnedWidget&) = delete;
    OwnedWidget& operator=(const OwnedWidget&) = delete;

    // Null once the widget is gone, whoever destroyed it.
    Widget* Get() const { return widget_.data(); }
    Widget* operator->() const { return widget_.data(); }
    explicit operator bool() const { return !widget_.isNull(); }

    // Destroys the widget held and holds `widget` instead. The pointer is cleared
    // before the old widget goes, so nothing reached during its destruction finds it.
    void Reset(Widget* widget = nullptr) {
        if (widget == widget_.data()) return;
        std::unique_ptr<Widget> previous(widget_.data());
        widget_ = widget;
    }

private:
    QPointer<Widget> widget_;
};

} // namespace gb
