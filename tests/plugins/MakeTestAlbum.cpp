// Makes an album folder of camera-like pictures in every format the program ships a
// reader for, each stored turned with the orientation tag that turns it back, for the
// installation test and for a look at the slideshow:
//   make_test_album FOLDER          writes the pictures
//   make_test_album FOLDER --small  the same at 96 x 64, as seeds for the fuzzers
//   make_test_album --check FOLDER  prints the stored album's galleries, one a line:
//                                   name, size and whether its thumbnail was made
#include "TestPictures.h"
#include "album/GeneralAlbum.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

using namespace gb::testpictures;

bool small = false;

// 480 x 320 (or 96 x 64), upright: the format's name under an arrow pointing up.
QImage Picture(const QString& name, QColor background) {
    QImage image(480, 320, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{240, 20}, {320, 120}, {270, 120}, {270, 200}, {210, 200}, {210, 120}, {160, 120}}));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(56);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 210, 480, 90), Qt::AlignCenter, name);
    p.end();
    return small ? image.scaled(96, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : image;
}

int Check(const QString& folder) {
    const gb::AlbumInfo album = gb::ReadAlbumInfo(folder.toStdString());
    if (!album.Stored) return 1;
    for (int i = 1; i <= album.GalleryCount; ++i) {
        const gb::GalleryInfo& g = album.Gallery(i);
        std::printf("%s %dx%d %s\n", g.FileName.c_str(), g.Width, g.Height, g.ThumbMade ? "thumbnail" : "none");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == "--check") return Check(QString::fromLocal8Bit(argv[2]));
    small = argc == 3 && QString::fromLocal8Bit(argv[2]) == "--small";
    if (argc != 2 && !small) {
        std::fprintf(stderr, "usage: make_test_album FOLDER [--small] | --check FOLDER\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    dir.mkpath(".");
    auto path = [&](const char* name) { return dir.filePath(name).toStdString(); };
    const QImage preview = Picture("RAW", QColor(0x80, 0x40, 0x20));
    const struct {
        const char* file;
        std::function<bool(const std::string&)> write;
    } pictures[] = {
        {"1 jpeg.jpg", [&](const std::string& p) { return WriteJpeg(p, Picture("JPEG", QColor(0x20, 0x50, 0x90)), 6); }},
        {"2 png.png", [&](const std::string& p) { return Picture("PNG", QColor(0x20, 0x80, 0x40)).save(QString::fromStdString(p)); }},
        {"3 webp.webp", [&](const std::string& p) { return WriteWebp(p, Picture("WebP", QColor(0x90, 0x30, 0x60)), 8); }},
        {"4 tiff.tif", [&](const std::string& p) { return WriteTiff(p, Picture("TIFF", QColor(0x50, 0x50, 0x50)), 3, true); }},
        {"5 heic.heic", [&](const std::string& p) { return WriteHeif(p, Picture("HEIC", QColor(0x30, 0x70, 0x80)), 6, false, small ? 32 : 160); }},
        {"6 avif.avif", [&](const std::string& p) { return WriteHeif(p, Picture("AVIF", QColor(0x70, 0x60, 0x20)), 1, true, 0); }},
        {"7 raw.dng", [&](const std::string& p) { return WriteDng(p, Picture("RAW", QColor(0x80, 0x40, 0x20)), 6, &preview); }},
    };
    bool ok = true;
    for (const auto& picture : pictures) {
        const bool written = picture.write(path(picture.file));
        std::printf("%s %s\n", written ? "wrote" : "FAILED", picture.file);
        ok = ok && written;
    }
    return ok ? 0 : 1;
}
