#pragma once
// The event sets several control wrappers share.
#include <functional>

namespace gb {

// The control gained or lost the focus (the wrappers that watch their control).
struct FocusEvents {
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
};

// ... and its selection changed (calendar, tab strip, extended combo box).
struct FocusChangeEvents : FocusEvents {
    std::function<void()> Change;
};

// The bar's size changed (rebar, status bar).
struct ResizeEvents {
    std::function<void()> Resize;
};

} // namespace gb
