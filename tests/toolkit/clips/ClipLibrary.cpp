// A library of clips for the animation tests: clip 7 is a strip of three square
// frames, red, green and blue; no other clip is there.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <cstdint>

extern "C" __attribute__((visibility("default"))) const unsigned char* ClipResource(int32_t id, uint32_t* size) {
    static const QByteArray strip = [] {
        QImage image(48, 16, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(0, 0, 16, 16, Qt::red);
        painter.fillRect(16, 0, 16, 16, Qt::green);
        painter.fillRect(32, 0, 16, 16, Qt::blue);
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    if (id != 7) return nullptr;
    if (size) *size = uint32_t(strip.size());
    return reinterpret_cast<const unsigned char*>(strip.constData());
}
