// Album storage speed on camera files (12 megapixels, quality 90, about 3.5 MB; half of
// them with an Exif thumbnail), each figure beside its peer from the same run:
// - one thumbnail against TurboJPEG's own 1/8-scale decode of the same file;
// - the thumbnails of a folder of 200 pictures, made as the album editor makes them
//   (decoded ahead on both cores, drawn into the sheet in order), against
//   `vipsthumbnail -s 80` over the same files in one process and against TurboJPEG
//   decoding each at 1/8 on two threads (an Exif thumbnail is never taken: editing
//   programs leave it stale);
// - opening and closing an album of 512 galleries.
// Counters: ours_ms and peer_ms per run, ratio = ours / peer (below 1: faster).
#include "BenchPictures.h"
#include "album/FormEngine.h"
#include "album/GeneralAlbum.h"
#include "album/GeneralSheet.h"
#include "settings/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

gb::bench::CameraFolder& Pictures() {
    static gb::bench::CameraFolder folder(200, 4000, 3000);
    return folder;
}

void OpenFolder(const std::string& path) {
    gb::Album = gb::DefaultAlbumInfo(path);
    gb::BuildGalleryList(true);
    gb::RelayoutSheet();
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// TurboJPEG's thumbnail of one file: the decode at 1/8 scale. (An embedded Exif
// thumbnail is no peer: it goes stale when the picture is edited.)
void TurboThumbnail(tjhandle handle, const std::string& bytes, std::vector<unsigned char>& pixels) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned long size = bytes.size();
    int width = 0, height = 0, sub = 0, space = 0;
    tjDecompressHeader3(handle, data, size, &width, &height, &sub, &space);
    const tjscalingfactor factor{1, 8};
    const int w = TJSCALED(width, factor), h = TJSCALED(height, factor);
    pixels.resize(size_t(w) * h * 4);
    tjDecompress2(handle, data, size, pixels.data(), w, 0, h, TJPF_BGRX, TJFLAG_FASTDCT);
}

// One thumbnail made anew; argument 1: the file has an Exif thumbnail.
void BM_ThumbnailOf12MegapixelJpeg(benchmark::State& state) {
    const bool exif = state.range(0) != 0;
    gb::bench::CameraFolder& folder = Pictures();
    OpenFolder(folder.path);
    const int index = exif ? 1 : 2; // 1000.jpg has an Exif thumbnail, 1001.jpg none
    const std::string bytes = FileBytes(folder.files[size_t(index - 1)]);
    tjhandle handle = tjInitDecompress();
    std::vector<unsigned char> pixels;
    double ours = 0, peer = 0;
    for (auto _ : state) {
        gb::Album.Gallery(index).ThumbMade = false;
        auto start = Clock::now();
        benchmark::DoNotOptimize(gb::GetThumbnail(index, false));
        const double took = Ms(Clock::now() - start);
        ours += took;
        state.SetIterationTime(took / 1000);
        start = Clock::now();
        TurboThumbnail(handle, FileBytes(folder.files[size_t(index - 1)]), pixels);
        peer += Ms(Clock::now() - start);
    }
    tjDestroy(handle);
    const double runs = double(state.iterations());
    state.counters["ours_ms"] = ours / runs;
    state.counters["peer_ms"] = peer / runs;
    state.counters["ratio"] = ours / peer;
    state.SetLabel(exif ? "Exif thumbnail present, not used; peer: TurboJPEG 1/8"
                        : "no Exif thumbnail; peer: TurboJPEG 1/8");
}
BENCHMARK(BM_ThumbnailOf12MegapixelJpeg)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

// The thumbnails of 200 camera files as the editor makes them, against the peers.
void BM_AlbumOf200Pictures(benchmark::State& state) {
    gb::bench::CameraFolder& folder = Pictures();
    double ours = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        OpenFolder(folder.path);
        gb::PrepareThumbnails(1, gb::Album.GalleryCount);
        for (int i = 1; i <= gb::Album.GalleryCount; ++i) gb::GetThumbnail(i, true);
        gb::CancelPreparedThumbnails();
        const double took = Ms(Clock::now() - start);
        ours += took;
        state.SetIterationTime(took / 1000);
    }
    ours /= double(state.iterations());

    // vipsthumbnail: one process for all files, thumbnails written to a scratch folder.
    QTemporaryDir out;
    QStringList arguments = {"-s", "80", "-o", out.path() + "/%s.jpg"};
    for (const std::string& file : folder.files) arguments << QString::fromStdString(file);
    const double vips = gb::bench::TimeProcess(gb::bench::PeerProgram("vipsthumbnail"), arguments);

    // TurboJPEG at 1/8, on two threads.
    const auto turboStart = Clock::now();
    std::atomic<size_t> next{0};
    auto work = [&] {
        tjhandle handle = tjInitDecompress();
        std::vector<unsigned char> pixels;
        for (size_t i; (i = next++) < folder.files.size();) TurboThumbnail(handle, FileBytes(folder.files[i]), pixels);
        tjDestroy(handle);
    };
    std::thread a(work), b(work);
    a.join(), b.join();
    const double turbo = Ms(Clock::now() - turboStart);

    state.counters["pictures"] = gb::Album.GalleryCount;
    state.counters["MB_per_picture"] = double(folder.bytes) / double(folder.files.size()) / 1e6;
    state.counters["ours_ms"] = ours;
    state.counters["vips_ms"] = vips;
    state.counters["vips_over_ours"] = vips > 0 ? vips / ours : 0;
    state.counters["turbo2_ms"] = turbo;
    state.counters["ours_over_turbo2"] = ours / turbo;
    state.SetLabel(vips > 0 ? "peers: vipsthumbnail -s 80 (one process), TurboJPEG 1/8 on 2 threads"
                            : "vipsthumbnail missing (libvips-tools)");
}
BENCHMARK(BM_AlbumOf200Pictures)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// An album of 512 galleries with a full sheet, stored once.
struct BigAlbum {
    QTemporaryDir dir;
    std::string path = dir.path().toStdString();
    BigAlbum() {
        gb::AppSettings.Quality = 50;
        gb::LoadAlbum(path);
        gb::Album.Galleries.clear();
        for (int i = 0; i < 512; ++i) {
            gb::GalleryInfo g;
            g.FileName = "写真" + std::to_string(i) + ".jpg";
            g.Title = "旅行の写真 " + std::to_string(i);
            g.ThumbMade = true, g.ThumbWidth = 80, g.ThumbHeight = 60;
            g.CellLeft = int16_t(i % 8 * 80), g.CellTop = int16_t(i / 8 * 80);
            gb::Album.Galleries.push_back(g);
        }
        gb::Album.GalleryCount = 512;
        gb::FormEngine::Instance().ResizeSheet(640, 5120);
        gb::FormEngine::Instance().Sheet.DrawPicture(gb::Picture::FromImage(gb::bench::CameraLike(640, 5120, 5)), 0, 0);
        (void)gb::SaveAlbum(path);
    }
};

void BM_OpenAndClose512Galleries(benchmark::State& state) {
    static BigAlbum album;
    bool changed = state.range(0) != 0;
    for (auto _ : state) {
        gb::LoadAlbum(album.path);
        if (changed) gb::Album.SheetChanged = true;
        (void)gb::SaveAlbum(album.path);
    }
    state.SetLabel(changed ? "sheet changed (encoded again)" : "sheet unchanged (stored bytes kept)");
}
BENCHMARK(BM_OpenAndClose512Galleries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
