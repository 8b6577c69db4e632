// What the shipped picture plug-ins cost a picture none of them reads: a thumbnail of a
// 12-megapixel JPEG with the five shipped plug-ins registered (each is loaded, asked and
// unloaded first, as the picture loader does) against the same thumbnail with none.
#include "BenchPictures.h"
#include "album/GeneralAlbum.h"
#include "album/GeneralSheet.h"
#include "plugins/GeneralPlugin.h"
#include "platform/Folders.h"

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

} // namespace
