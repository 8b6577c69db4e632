#pragma once
// Work over the rows of a large picture, split into two bands when it is worth it: the
// second band runs on another core meanwhile. Small areas stay on the calling thread.
#include <cstdint>
#include <functional>

namespace gb {

// Calls `work(first, last)` over the rows 0 .. rows - 1, in two bands on two threads
// when `parallel` and the area (`pixels`) is large, else once on this thread.
void ForRowBands(int rows, int64_t pixels, bool parallel, const std::function<void(int, int)>& work);

} // namespace gb
