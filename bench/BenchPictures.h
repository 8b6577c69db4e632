#pragma once
// Pictures for the benchmarks and the demo. PhotoLike: smooth colour fields with
// shapes. CameraJpeg: what a camera writes, with the entropy of a real photograph (fine
// detail and sensor noise, so a 12-megapixel file at quality 90 weighs 3-4 MB and a
// 24-megapixel one 6-8 MB), optionally with the 160 x 120 Exif thumbnail that many
// cameras embed. Timing a decoder on smooth pictures under-reports its cost several
// times over, because the entropy decoding is most of the work.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRadialGradient>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace gb::bench {

inline QImage PhotoLike(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor::fromHsv((seed * 67) % 360, 120, 255));
    sky.setColorAt(1, QColor::fromHsv((seed * 67 + 140) % 360, 200, 90));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        const int x = (i * 397 + seed * 131) % width, y = (i * 233 + seed * 71) % height;
        const int r = height / 10 + (i * 53 % (height / 6 + 1));
        QRadialGradient ball(x, y, r);
        ball.setColorAt(0, QColor::fromHsv((i * 40 + seed * 90) % 360, 160, 255));
        ball.setColorAt(1, QColor::fromHsv((i * 40 + seed * 90 + 30) % 360, 255, 60));
        painter.setBrush(ball);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(x, y), r, r);
    }
    return image;
}

// PhotoLike with texture (a fine pattern that varies over the frame, like foliage or
// fabric) and sensor noise on every channel.
inline QImage CameraLike(int width, int height, int seed) {
    QImage image = PhotoLike(width, height, seed);
    uint32_t state = 2463534242u + uint32_t(seed) * 7919u;
    auto next = [&state] {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        return state;
    };
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uint32_t r = next();
            const int texture = int(((x * 7 + y * 3) ^ (x * y >> 6)) & 15) - 8;
            auto channel = [&](int value, int shift) {
                const int noise = int((r >> shift) & 31) - 16;
                return std::clamp(value + noise + texture, 0, 255);
            };
            const QRgb p = row[x];
            row[x] = qRgb(channel(qRed(p), 0), channel(qGreen(p), 8), channel(qBlue(p), 16));
        }
    }
    return image;
}

inline QByteArray JpegBytes(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

// The JPEG with an Exif block right after its start marker: IFD0 (the orientation tag)
// and IFD1 pointing at `thumbnail`, a JPEG of its own. (The tests use it too.)
inline QByteArray WithExifThumbnail(const QByteArray& jpeg, const QByteArray& thumbnail, uint16_t orientation = 1) {
    QByteArray tiff;
    auto u16 = [&](uint16_t v) { tiff.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v & 0xFFFF)), u16(uint16_t(v >> 16)); };
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
        u16(tag), u16(type), u32(1), type == 3 ? (u16(uint16_t(value)), u16(0)) : u32(value);
    };
    tiff.append("II", 2), u16(42), u32(8);
    // IFD0 at 8: one entry, then the offset of IFD1 (8 + 2 + 12 + 4 = 26).
    u16(1), entry(0x0112, 3, orientation), u32(26);
    // IFD1 at 26: three entries; the thumbnail follows at 26 + 2 + 36 + 4 = 68.
    u16(3), entry(0x0103, 3, 6), entry(0x0201, 4, 68), entry(0x0202, 4, uint32_t(thumbnail.size())), u32(0);
    tiff.append(thumbnail);
    QByteArray segment("\xFF\xE1", 2);
    const int length = 2 + 6 + int(tiff.size());
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append("Exif\0\0", 6).append(tiff);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// A camera file: CameraLike at quality 90, with an Exif thumbnail of 160 x 120 (for a
// 4:3 picture) when asked.
inline QByteArray CameraJpeg(int width, int height, int seed, bool exifThumbnail) {
    const QImage image = CameraLike(width, height, seed);
    QByteArray jpeg = JpegBytes(image, 90);
    if (!exifThumbnail) return jpeg;
    const QImage small = image.scaled(160, 160 * height / width, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return WithExifThumbnail(jpeg, JpegBytes(small, 85));
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A folder of `count` camera files of width x height named 1000.jpg, 1001.jpg ...;
// every second one has an Exif thumbnail. Four different pictures are made and copied
// round (a camera's pictures differ, but their decoding cost does not).
struct CameraFolder {
    QTemporaryDir dir;
    std::string path = dir.path().toStdString();
    std::vector<std::string> files;
    qint64 bytes = 0;
    CameraFolder(int count, int width, int height) {
        QByteArray pictures[4];
        for (int k = 0; k < 4; ++k) pictures[k] = CameraJpeg(width, height, 11 + k, k % 2 == 0);
        for (int i = 0; i < count; ++i) {
            const std::string file = path + "/" + std::to_string(1000 + i) + ".jpg";
            WriteBytes(QString::fromStdString(file), pictures[i % 4]);
            bytes += pictures[i % 4].size();
            files.push_back(file);
        }
    }
};

// A program of the peers, found on the PATH; empty when it is not installed.
inline QString PeerProgram(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// Runs a peer program to its end; its wall time in milliseconds, or -1 when it could not
// run or failed.
inline double TimeProcess(const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) return -1;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace gb::bench
