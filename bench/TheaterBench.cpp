// The theater showing camera pictures (12 and 24 megapixels, quality 90): the time from
// the switching tick to the picture on screen, shown without a transition, so that the
// figure is what a person waits for between two pictures of a slideshow. Windowed at a
// zoom of 100 % and in theater mode on a 1920 x 1080 and a 3840 x 2160 screen; with the
// next picture decoded ahead (as the slideshow prepares it while a picture is on show)
// and without; without and with a live filter (sepia).
// Peers from the same run: TurboJPEG decoding the same file in process at the scale that
// covers the display size ("turbo_ms", ratio = ours / turbo), and `djpeg` with that
// scale as a process ("djpeg_ms").
#include "BenchPictures.h"
#include "BenchScreens.h"
#include "album/AlbumRecords.h"
#include "album/GeneralAlbum.h"
#include "album/GeneralSheet.h"
#include "platform/Clock.h"
#include "platform/loader/DecodeAhead.h"
#include "slideshow/FormTheater.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

enum Screen { Windowed = 0, Theater1080 = 1, Theater2160 = 2 };

// Two screens side by side, 1920 x 1080 and 3840 x 2160.
const bool kScreens = gb::bench::UseOffscreenScreens(
    R"({"name": "HD", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
       {"name": "UHD", "x": 1920, "y": 0, "width": 3840, "height": 2160, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})");

// Two different camera pictures of the size, in a folder of their own.
struct PicturePair {
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString();
    std::string files[2];
    PicturePair(int width, int height) {
        for (int k = 0; k < 2; ++k) {
            files[k] = folder + "/" + std::to_string(k + 1) + ".jpg";
            gb::bench::WriteBytes(QString::fromStdString(files[k]), gb::bench::CameraJpeg(width, height, 21 + k, false));
        }
    }
};

PicturePair& Pictures(int megapixels) {
    static std::map<int, std::unique_ptr<PicturePair>> made;
    auto& pair = made[megapixels];
    if (!pair) pair = megapixels == 24 ? std::make_unique<PicturePair>(6000, 4000) : std::make_unique<PicturePair>(4000, 3000);
    return *pair;
}

// TurboJPEG's decode of the file at the largest reduction that still covers `shown`.
double TurboDecode(const std::string& file, QSize shown, tjscalingfactor& used) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto start = Clock::now();
    tjhandle handle = tjInitDecompress();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    int width = 0, height = 0, sub = 0, space = 0;
    tjDecompressHeader3(handle, data, bytes.size(), &width, &height, &sub, &space);
    used = {1, 1};
    for (int denominator : {8, 4, 2}) {
        const tjscalingfactor f{1, denominator};
        if (TJSCALED(width, f) >= shown.width() && TJSCALED(height, f) >= shown.height()) {
            used = f;
            break;
        }
    }
    const int w = TJSCALED(width, used), h = TJSCALED(height, used);
    std::vector<unsigned char> pixels(size_t(w) * h * 4);
    tjDecompress2(handle, data, bytes.size(), pixels.data(), w, 0, h, TJPF_BGRX, 0);
    tjDestroy(handle);
    return Ms(Clock::now() - start);
}

void BM_NextPictureOnScreen(benchmark::State& state) {
    const int megapixels = int(state.range(0));
    const Screen screen = Screen(state.range(1));
    const bool prepared = state.range(2) != 0;
    const int filter = int(state.range(3));
    PicturePair& pictures = Pictures(megapixels);

    gb::ScopedVirtualClock clock; // no real sleeps
    gb::Album = gb::DefaultAlbumInfo(pictures.folder);
    gb::BuildGalleryList(true);
    gb::Album.Effect = 0;
    gb::Album.Zoom = 100;
    gb::Extra.LiveFilter = int16_t(filter);
    QWidget controller;
    gb::FormTheater theater(&controller);
    // The theater fills the screen it is on.
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* on = screens.value(screen == Theater2160 ? 1 : 0, QGuiApplication::primaryScreen());
    theater.move(on->geometry().topLeft() + QPoint(10, 10));
    theater.CinemaTheaterMode(screen != Windowed);
    theater.ShowCinema();

    // "Next" comes while a picture is on show: the other one is shown first, untimed,
    // so the window already has its size.
    gb::Album.CurrentGallery = 2;
    theater.StartCinema();
    QCoreApplication::processEvents();

    double ours = 0, turbo = 0;
    int next = 1;
    QSize shown;
    for (auto _ : state) {
        gb::Album.CurrentGallery = int16_t(next);
        if (prepared) {
            theater.PrepareCinema(next);
            gb::WaitForDecodeWorkers();
        }
        // Between two ticks the program waits in its event loop, which paints what
        // was left for later.
        QCoreApplication::processEvents();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(theater.StartCinema());
        const double took = Ms(Clock::now() - start);
        ours += took;
        state.SetIterationTime(took / 1000);
        shown = theater.DisplayRect().size();
        tjscalingfactor used{};
        turbo += TurboDecode(pictures.files[next - 1], shown, used);
        next = 3 - next;
    }
    theater.HideCinema();
    gb::CancelPreparedDecodes();

    tjscalingfactor used{};
    TurboDecode(pictures.files[0], shown, used);
    const double djpeg = gb::bench::TimeProcess(
        gb::bench::PeerProgram("djpeg"),
        {"-scale", QStringLiteral("%1/%2").arg(used.num).arg(used.denom), "-outfile", "/dev/null",
         QString::fromStdString(pictures.files[0])});

    const double runs = double(state.iterations());
    state.counters["ours_ms"] = ours / runs;
    state.counters["turbo_ms"] = turbo / runs;
    state.counters["ratio"] = ours / turbo;
    state.counters["djpeg_ms"] = djpeg;
    const std::string where = screen == Windowed ? "windowed 100 %"
                                                 : "theater " + std::to_string(on->size().width()) + "x" +
                                                       std::to_string(on->size().height());
    state.SetLabel(std::to_string(megapixels) + " MP, " + where + ", shown " + std::to_string(shown.width()) + "x" +
                   std::to_string(shown.height()) +
                   (prepared ? ", decoded ahead" : ", not prepared") + (filter ? ", sepia" : "") + "; peers at 1/" +
                   std::to_string(used.denom));
}
BENCHMARK(BM_NextPictureOnScreen)
    ->ArgNames({"MP", "screen", "ahead", "filter"})
    ->ArgsProduct({{12, 24}, {Windowed, Theater1080, Theater2160}, {0, 1}, {0}})
    ->Args({12, Theater1080, 1, 13})
    ->Args({12, Theater1080, 0, 13})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

} // namespace
