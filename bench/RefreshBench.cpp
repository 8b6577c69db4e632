// Bringing the gallery list of an album of 500 pictures in step with its folder
// (after an erase, or "最新の情報に更新") beside its peer, a fresh scan of the same
// folder: a refresh reads the folder as a scan does and should cost about as much.
#include "album/GeneralAlbum.h"
#include "album/GeneralSheet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Folder {
    QTemporaryDir dir;
    std::string path = dir.path().toStdString();
    Folder() {
        for (int i = 0; i < 500; ++i) {
            QFile file(QDir(dir.path()).filePath(QString("IMG_%1.JPG").arg(1000 + i)));
            if (file.open(QIODevice::WriteOnly)) file.write("\xFF\xD8\xFF\xD9");
        }
        gb::Album = gb::DefaultAlbumInfo(path);
        gb::BuildGalleryList(true);
    }
};

Folder& FiveHundred() {
    static Folder folder;
    return folder;
}

void BM_ScanFolderOf500(benchmark::State& state) {
    FiveHundred();
    for (auto _ : state) gb::ScanFolder(FiveHundred().path, gb::CurrentPatterns());
}
BENCHMARK(BM_ScanFolderOf500)->Unit(benchmark::kMillisecond);

void BM_RefreshAlbumOf500(benchmark::State& state) {
    FiveHundred();
    for (auto _ : state) {
        gb::BuildGalleryList(false);
        benchmark::DoNotOptimize(gb::RefreshGalleryList());
    }
}
BENCHMARK(BM_RefreshAlbumOf500)->Unit(benchmark::kMillisecond);

} // namespace
