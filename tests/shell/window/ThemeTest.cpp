// Visual-style services: editions, the themed owner's messages, re-parenting.
#include "platform/window/DeviceContexts.h"
#include "shell/window/ClassTheme.h"
#include "shell/window/GeneralTheme.h"
#include "toolkit/ClassTabStrip.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using namespace gb;

TEST(ClassTheme, EditionFromTheVersionWord) {
    struct Case {
        uint32_t word;
        int32_t edition;
    } cases[] = {
        {0x80000003u, 1},          {0x80000004u, 2}, {0x80000A04u, 3}, {0x80005A04u, 4},
        {0x00000003u, 5},          {0x00000004u, 6}, {0x00000005u, 7}, {0x00000105u, 8},
        {0x00000205u, 0},          {0x00000006u, 0}, {0u, 0},
    };
    // Each case checks EditionOf on its own, and a failure message names the word in hex.
    for (const Case& c : cases) EXPECT_EQ(ClassTheme::EditionOf(c.word), c.edition) << std::hex << c.word;
    ClassTheme theme;
    EXPECT_EQ(theme.Edition(), 0);
    EXPECT_TRUE(theme.IsThemeMode());
}

TEST(ClassTheme, MouseWheelArguments) {
    QWidget window;
    auto* box = new QWidget(&window);
    ClassTheme theme;
    // Owner with a box and no tab strip hooks the box's messages; the call at the end releases it.
    theme.Owner(nullptr, box);
    struct Seen {
        int16_t wheel;
        int32_t button, shift, x, y;
    } seen{};
    // The handler copies all five arguments so each case can check what the message was turned
    // into.
    theme.Events.MouseWheel = [&](int16_t w, int32_t b, int32_t s, int32_t x, int32_t y) { seen = {w, b, s, x, y}; };
    struct Case {
        uint16_t keys;
        int16_t delta;
        int32_t button, shift;
    } cases[] = {
        {8, 120, 0, 2},  {4 | 8, 120, 0, 0}, {1, -120, 1, 0}, {2, 240, 2, 0},
        {16, 120, 4, 0}, {4, 120, 0, 1},     {0, 120, 0, 0},
    };
    for (const Case& c : cases) {
        // The key flags fill the low word and the delta fills the high word. A delta of -120 is
        // stored there as 0xFF88, so the handler must read it back as signed.
        WParam w = c.keys | (WParam(uint16_t(c.delta)) << 16);
        // The x of -5 sits in the low word as 0xFFFB and the y of 700 in the high word, so the
        // handler must sign-extend the low word to get -5 back.
        LParam at = LParam(uint32_t(uint16_t(int16_t(-5))) | (uint32_t(700) << 16));
        SendMessage(HandleOf(box), WM_MOUSEWHEEL, w, at);
        EXPECT_EQ(seen.wheel, c.delta);
        EXPECT_EQ(seen.button, c.button) << c.keys;
        EXPECT_EQ(seen.shift, c.shift) << c.keys;
        EXPECT_EQ(seen.x, -5);
        EXPECT_EQ(seen.y, 700);
    }
    theme.Owner(nullptr, nullptr);
}

TEST(ClassTheme, EraseBackgroundAnswersOneAndErasesNothing) {
    QWidget window;
    auto* box = new QWidget(&window);
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::green);
    std::intptr_t dc = CreateImageContext(&image, QFont());
    ClassTheme theme;
    // Passing a device context to Owner installs ThemeWindowProc on the box, which the next line
    // checks.
    theme.Owner(nullptr, box, dc);
    EXPECT_EQ(GetWindowProc(HandleOf(box)), &ThemeWindowProc);
    EXPECT_EQ(SendMessage(HandleOf(box), WM_ERASEBKGND, WParam(dc), 0), 1);
    // The pixel is still green, so the erase was answered with 1 but nothing was painted.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(SendMessage(HandleOf(box), WM_CTLCOLORSTATIC, WParam(dc), LParam(HandleOf(box))), kNullBrush);
    int updates = 0;
    theme.Events.Update = [&] { ++updates; };
    SendMessage(HandleOf(box), WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(updates, 1);
    // Releasing the owner puts DefWindowProc back and leaves no POINTER property on the box.
    theme.Owner(nullptr, nullptr);
    EXPECT_EQ(GetWindowProc(HandleOf(box)), &DefWindowProc);
    EXPECT_EQ(GetProp(HandleOf(box), "POINTER"), 0);
    DeleteImageContext(dc);
}

TEST(ClassTheme, OwnerMovesIntoTheTabPageAndBack) {
    QWidget window;
    ClassTabStrip tabs;
    tabs.Create(HandleOf(&window), 0);
    auto* frame = new QWidget(&window);
    ClassTheme theme;
    // With a tab strip, the frame is re-parented into the strip's widget; releasing the owner
    // returns it to its former parent.
    theme.Owner(&tabs, frame);
    EXPECT_EQ(frame->parentWidget(), WidgetOf(tabs.hTabStrip));
    theme.Owner(nullptr, nullptr);
    EXPECT_EQ(frame->parentWidget(), &window);
}
