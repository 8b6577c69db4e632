// The album editor filling its list with the thumbnails of a new album of 200 camera
// files (12 megapixels, about 4 MB each, half with an Exif thumbnail): what a person
// waits for after opening the editor, thumbnails made and drawn into the sheet in
// gallery order. Limit: 1.5 s ("limit_ms"); album_bench compares the same thumbnails
// with vipsthumbnail and TurboJPEG. "first_screen_ms" is when the first 20 thumbnails
// (what the editor's list shows at its first size) are in the list, read from the
// editor's progress bar.
#include "BenchPictures.h"
#include "album/GeneralAlbum.h"
#include "album/GeneralSheet.h"
#include "editor/FormThumbnail.h"

#include <QProgressBar>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_EditorFillsItsListWith200Pictures(benchmark::State& state) {
    static gb::bench::CameraFolder folder(200, 4000, 3000);
    double total = 0, firstScreen = 0;
    for (auto _ : state) {
        gb::Album = gb::DefaultAlbumInfo(folder.path);
        gb::BuildGalleryList(true);
        gb::RelayoutSheet();
        gb::FormThumbnail editor(gb::MainWindowLink{});
        const auto start = std::chrono::steady_clock::now();
        double firstAt = 0;
        if (auto* bar = editor.findChild<QProgressBar*>())
            QObject::connect(bar, &QProgressBar::valueChanged, [&](int percent) {
                if (firstAt == 0 && percent >= 10)
                    firstAt = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            });
        editor.LoadThumbnails(gb::ThumbnailList::FullReload);
        firstScreen += firstAt;
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += took;
        state.SetIterationTime(took);
    }
    state.counters["ours_ms"] = total * 1000 / double(state.iterations());
    state.counters["first_screen_ms"] = firstScreen * 1000 / double(state.iterations());
    state.counters["limit_ms"] = 1500;
    state.counters["pictures"] = gb::Album.GalleryCount;
}
BENCHMARK(BM_EditorFillsItsListWith200Pictures)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
