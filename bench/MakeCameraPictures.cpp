// Writes camera-like JPEG files (see BenchPictures.h) for the timings of the running
// program: make_camera_pictures FOLDER COUNT WIDTH HEIGHT. Files 1000.jpg ... alternate
// between two different pictures without an Exif thumbnail, or, with a fifth argument
// "exif", a folder as the album benchmark makes it (half of them with one).
#include "BenchPictures.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s FOLDER COUNT WIDTH HEIGHT [exif]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]), width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    const bool exif = argc > 5 && QByteArray(argv[5]) == "exif";
    QByteArray pictures[4];
    const int kinds = exif ? 4 : 2;
    for (int k = 0; k < kinds; ++k) pictures[k] = gb::bench::CameraJpeg(width, height, 31 + k, exif && k % 2 == 0);
    for (int i = 0; i < count; ++i)
        if (!gb::bench::WriteBytes(QStringLiteral("%1/%2.jpg").arg(folder).arg(1000 + i), pictures[i % kinds])) return 1;
    return 0;
}
