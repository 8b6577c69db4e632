// What the shipped picture plug-ins cost. A picture none of them reads: a thumbnail of a
// 12-megapixel JPEG with the five shipped plug-ins registered (each is loaded, asked and
// unloaded first, as the picture loader does) against the same thumbnail with none. A
// 12-megapixel camera RAW file (RGGB sensor data with a 1600 x 1200 embedded JPEG) shown
// at the preview's size against shown one pixel larger, which develops the RAW data.
#include "BenchPictures.h"
#include "album/GeneralAlbum.h"
#include "album/GeneralSheet.h"
#include "plugins/GeneralPlugin.h"
#include "plugins/PluginBridge.h"
#include "platform/Folders.h"
#include "tests/plugins/TestPictures.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Folder {
    QTemporaryDir dir;
    std::string path = dir.path().toStdString();
    Folder() { gb::bench::PhotoLike(4000, 3000, 5).save(QString::fromStdString(path + "/photo.jpg"), "JPEG", 90); }
};

Folder& Twelve() {
    static Folder folder;
    return folder;
}

void Thumbnail(benchmark::State& state, bool shipped) {
    gb::Plugins = gb::PluginRegistry();
    if (shipped) gb::RegisterShippedPlugins();
    gb::Album = gb::DefaultAlbumInfo(Twelve().path);
    gb::BuildGalleryList(true);
    gb::RelayoutSheet();
    for (auto _ : state) {
        gb::Album.Gallery(1).ThumbMade = false;
        benchmark::DoNotOptimize(gb::GetThumbnail(1, false));
    }
    state.counters["plugins"] = double(gb::Plugins.Entries.size());
    gb::Plugins = gb::PluginRegistry();
}

void BM_JpegThumbnailNoPlugins(benchmark::State& state) { Thumbnail(state, false); }
void BM_JpegThumbnailShippedPlugins(benchmark::State& state) { Thumbnail(state, true); }
BENCHMARK(BM_JpegThumbnailNoPlugins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegThumbnailShippedPlugins)->Unit(benchmark::kMillisecond);

struct RawFolder {
    QTemporaryDir dir;
    std::string dng = dir.path().toStdString() + "/camera.dng";
    RawFolder() {
        const QImage picture = gb::bench::PhotoLike(4000, 3000, 7);
        gb::testpictures::WriteBayerDng(dng, picture, picture.scaled(1600, 1200));
    }
};

void ShowRaw(benchmark::State& state, int fitWidth) {
    static RawFolder folder;
    gb::LinkStart(gb::ProgramFolder() + "/plugins/iRAW.spi");
    int width = 0;
    for (auto _ : state) {
        std::optional<gb::PluginBitmap> picture = gb::DecodePluginPictureToFit(folder.dng, fitWidth, 1200);
        width = picture ? picture->Width() : 0;
    }
    gb::LinkQuit();
    state.counters["width"] = width;
}

void BM_RawShownAtPreviewSize(benchmark::State& state) { ShowRaw(state, 1600); }
void BM_RawShownLargerThanPreview(benchmark::State& state) { ShowRaw(state, 1601); }
BENCHMARK(BM_RawShownAtPreviewSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawShownLargerThanPreview)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
