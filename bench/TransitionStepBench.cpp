// The drawing time of each transition at 1920 x 1080 and 3840 x 2160 against its sleeps. The sleeps
// pass on a virtual clock, so the measured time is the drawing alone; the counters
// give it per step and as a share of the sleeps ("ratio"), which must stay far below
// 1 for the transition to last what its table says (the limit is 0.2). Argument
// "window" is 1 when the window is a shown widget (each step is painted into it), 0 for
// an off-screen canvas; "height" is the picture's height (1080 or 2160, 16:9). The
// window is on a 3840 x 2160 screen and painted whole.
#include "BenchPictures.h"
#include "BenchScreens.h"
#include "engine/TransitionRenderer.h"
#include "platform/Clock.h"
#include "platform/draw/Canvas.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <thread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <numeric>

namespace gb {
namespace {

// A screen as large as the largest window, so that every step is painted whole, as a
// 3840 x 2160 screen shows it.
const bool kScreen = bench::UseOffscreenScreens(
    R"({"name": "UHD", "x": 0, "y": 0, "width": 3840, "height": 2160, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})");

struct Stage {
    Stage(bool shown, int kWidth, int kHeight) : buffer(kWidth, kHeight), renderer(window, engine) {
        if (shown) {
            widget = std::make_unique<QWidget>();
            widget->resize(kWidth, kHeight);
            window.Bind(HandleOf(widget.get()));
            widget->show();
            // Until the window is exposed, repaints are skipped.
            for (int i = 0; i < 50 && !widget->windowHandle()->isExposed(); ++i) {
                QApplication::processEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        } else {
            window.Resize(kWidth, kHeight);
        }
        window.SetBackColor(0);
        window.SetPersistentDrawing(true);
        window.DrawPicture(Picture::FromImage(bench::PhotoLike(kWidth, kHeight, 1)), 0, 0);
        window.SetPersistentDrawing(false);
        buffer.SetPersistentDrawing(true);
        buffer.DrawPicture(Picture::FromImage(bench::PhotoLike(kWidth, kHeight, 2)), 0, 0);
        engine.Attach(buffer.hDC());
        renderer.D = {window.hDC(), window.Image(), 0, 0, int16_t(kWidth), int16_t(kHeight)};
        renderer.S = {buffer.hDC(), buffer.Image(), 0, 0, int16_t(kWidth), int16_t(kHeight)};
    }
    std::unique_ptr<QWidget> widget;
    Canvas window;
    Canvas buffer;
    ClassEngine engine;
    TransitionRenderer renderer;
};

void Transition(benchmark::State& state) {
    const int effect = int(state.range(0));
    const int height = int(state.range(2)), width = height * 16 / 9;
    Stage stage(state.range(1) != 0, width, height);
    ScopedVirtualClock clock;
    double drawSeconds = 0;
    uint64_t sleptMs = 0, steps = 0;
    int run = 0;
    for (auto _ : state) {
        // Every transition brings a new picture over the one on show: both change.
        state.PauseTiming();
        stage.buffer.FillRect(0, 0, 1, 1, Rgb(run % 256, 0, 0));
        stage.window.SetPersistentDrawing(true);
        stage.window.FillRect(0, 0, 1, 1, Rgb(0, run % 256, 0));
        stage.window.SetPersistentDrawing(false);
        // The picture on show is on the screen before the next transition begins.
        PresentScreens();
        ++run;
        state.ResumeTiming();
        clock.ClearSleeps();
        const auto start = std::chrono::steady_clock::now();
        stage.renderer.Render(false, {effect});
        // What was drawn and never shown is made when looked at: look at it.
        benchmark::DoNotOptimize(stage.window.ScreenImage().constBits());
        drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sleptMs += std::accumulate(clock.Sleeps().begin(), clock.Sleeps().end(), uint64_t(0));
        steps += clock.Sleeps().size();
    }
    const double runs = double(state.iterations());
    state.counters["steps"] = double(steps) / runs;
    state.counters["sleep_ms"] = double(sleptMs) / runs;
    state.counters["draw_ms_per_step"] = steps ? drawSeconds * 1000.0 / double(steps) : 0.0;
    state.counters["ratio"] = sleptMs ? drawSeconds * 1000.0 / double(sleptMs) : 0.0;
    state.counters["limit"] = 0.2;
}

BENCHMARK(Transition)
    ->ArgNames({"effect", "window", "height"})
    ->ArgsProduct({benchmark::CreateDenseRange(1, 14, 1), {0, 1}, {1080, 2160}})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace gb
