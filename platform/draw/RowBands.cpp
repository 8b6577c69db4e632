#include "RowBands.h"

#include <thread>

namespace gb {

// Converting or painting a whole frame of a large screen is the bulk of an animation
// step; its rows are independent.
void ForRowBands(int rows, int64_t pixels, bool parallel, const std::function<void(int, int)>& work) {
    constexpr int64_t kParallelPixels = int64_t(1) << 20;
    if (!parallel || pixels < kParallelPixels || rows < 2 || std::thread::hardware_concurrency() < 2) {
        work(0, rows);
        return;
    }
    const int half = rows / 2;
    std::thread other(work, half, rows);
    work(0, half);
    other.join();
}

} // namespace gb
