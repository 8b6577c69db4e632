#include "EditorTestSupport.h"

#include "album/GeneralAlbum.h"
#include "album/GeneralSheet.h"
#include "platform/EventLog.h"
#include "platform/ProgramState.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

namespace gb::test {

std::string Message(const std::string& text, int style) {
    return "MsgBox\tGlimmerbox\t" + text + "\t" + std::to_string(style) + "\n";
}

EventLogWatch::EventLogWatch() {
    SetEventLogSink([this](std::string_view text) { events_.emplace_back(text); });
}

EventLogWatch::~EventLogWatch() { SetEventLogSink(nullptr); }

namespace {

// A GIF of one colour. Qt reads GIF but does not write it, so the few bytes are put
// together here: a two-colour table, and every pixel coded as colour 0 in 3-bit LZW
// codes, with a clear code after every two so that the code width never grows.
QByteArray OneColourGif(int width, int height, QColor colour) {
    QByteArray gif("GIF89a");
    auto put16 = [&gif](int v) {
        gif += char(v & 0xFF);
        gif += char(v >> 8);
    };
    put16(width);
    put16(height);
    gif += char(0x80); // a global table of 2 colours
    gif += char(0);
    gif += char(0);
    gif += char(colour.red());
    gif += char(colour.green());
    gif += char(colour.blue());
    gif += QByteArray(3, '\0');
    gif += ',';
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    gif += char(0);
    gif += char(2); // LZW minimum code size
    QByteArray data;
    uint32_t bits = 0;
    int count = 0;
    auto code = [&](uint32_t c) {
        bits |= c << count;
        count += 3;
        while (count >= 8) {
            data += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    const int pixels = width * height;
    for (int i = 0; i < pixels; ++i) {
        if (i % 2 == 0) code(4); // clear
        code(0);
    }
    code(5); // end
    if (count > 0) data += char(bits & 0xFF);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += char(0);
    gif += ';';
    return gif;
}

} // namespace

QByteArray PictureBytes(int width, int height, int shade, const char* format) {
    if (QByteArray(format) == "GIF") return OneColourGif(width, height, QColor(shade, 255 - shade, 128));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(shade, 255 - shade, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

OpenAlbum::OpenAlbum(const QTemporaryDir& dir, const std::string& name, const Files& files) {
    const QString path = QDir(dir.path()).filePath(QString::fromStdString(name));
    QDir().mkpath(path);
    for (const auto& [fileName, bytes] : files) {
        QFile file(QDir(path).filePath(QString::fromStdString(fileName)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    folder_ = path.toStdString();
    LoadAlbum(folder_);
    BuildGalleryList(!Album.Stored);
    RelayoutSheet();
}

OpenAlbum::~OpenAlbum() {
    (void)SaveAlbum(folder_);
}

} // namespace gb::test
