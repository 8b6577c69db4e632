// Windows restored from stored coordinates come back fully on a screen.
#include "platform/window/ScreenPlacement.h"

#include <gtest/gtest.h>

namespace gb {
namespace {

// In each case, the stored frame must come back whole inside the work areas. Below the bottom
// edge: 700 + 572 = 1272 passes 1024, so y becomes 1024 - 572 = 452. Beyond the right edge: 1000 +
// 846 = 1846 passes 1280, so x becomes 1280 - 846 = 434.
TEST(ScreenPlacement, StoredPlacesComeBackOnAScreenWithTheirTitleBarReachable) {
    const std::vector<QRect> one{{0, 0, 1280, 1024}};
    const std::vector<QRect> two{{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
    // A 320 by 60 strip at the top left that stays on top. A title bar under it is expected to
    // move down to y 60. At x 400 the title bar is beside the strip and stays. With height 1000,
    // 60 + 1000 would pass 1024, so the frame stays at 0.
    const std::vector<QRect> controller{{0, 0, 320, 60}};
    struct Case {
        const char* what;
        QRect frame;
        std::vector<QRect> areas, onTop;
        QRect placed;
    } cases[] = {
        {"fits", {100, 100, 846, 572}, one, {}, {100, 100, 846, 572}},
        {"below the bottom edge", {200, 700, 846, 572}, one, {}, {200, 452, 846, 572}},
        {"beyond the right edge", {1000, 10, 846, 572}, one, {}, {434, 10, 846, 572}},
        {"above and left of the screen", {-300, -40, 846, 572}, one, {}, {0, 0, 846, 572}},
        {"larger than the screen", {50, 50, 2000, 1500}, one, {}, {0, 0, 1280, 1024}},
        {"on a monitor that is gone", {3500, 200, 846, 572}, one, {}, {434, 200, 846, 572}},
        {"on the second monitor", {1500, 100, 846, 572}, two, {}, {1500, 100, 846, 572}},
        {"mostly on the second monitor", {1100, 900, 846, 572}, two, {}, {1280, 508, 846, 572}},
        {"title bar under the controller", {0, 0, 846, 572}, one, controller, {0, 60, 846, 572}},
        {"controller beside the title bar", {400, 0, 846, 572}, one, controller, {400, 0, 846, 572}},
        {"no room below the controller", {0, 0, 846, 1000}, one, controller, {0, 0, 846, 1000}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlaceOnScreen(c.frame, c.areas, c.onTop, 32), c.placed) << c.what;
}

} // namespace
} // namespace gb
