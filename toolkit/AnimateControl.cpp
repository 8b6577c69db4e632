/*
 * Plays a sequence of frames read by QImageReader from a file path or from bytes in memory. Read
 * takes every frame of an animated picture, or cuts a single picture into square frames laid side
 * by side when its width is a whole multiple of its height. A QTimer fires every 80 ms and calls
 * Step, which moves frame_ through Seek and either wraps to 0 or stops the timer after the last
 * frame. paintEvent draws the current frame at the top left, or centred when WindowStyleChanged
 * has received ACS_CENTER.
 */
#include "AnimateControl.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace gb {
namespace {

enum : uint32_t { ACS_CENTER = 0x1, ACS_TRANSPARENT = 0x2 };
constexpr int kFrameMilliseconds = 80;

} // namespace

AnimateControl::AnimateControl(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(kFrameMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
}

void AnimateControl::WindowStyleChanged(uint32_t style, uint32_t) {
    style_ = style;
    // Without ACS_TRANSPARENT the widget fills its background before painting, so old frames leave
    // no trace.
    setAutoFillBackground(!(style & ACS_TRANSPARENT));
    update();
}

bool AnimateControl::Open(const QString& path) {
    QImageReader reader(path);
    return Read(reader);
}

bool AnimateControl::OpenData(const QByteArray& clip) {
    QBuffer buffer;
    buffer.setData(clip);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return Read(reader);
}

bool AnimateControl::Read(QImageReader& reader) {
    Close();
    if (reader.supportsAnimation() && reader.imageCount() > 1) {
        // Reads until the reader gives a null image; a reader that yields none leaves frames_
        // empty and Read returns false.
        for (QImage image = reader.read(); !image.isNull(); image = reader.read()) frames_.push_back(image);
    } else {
        QImage strip = reader.read();
        if (strip.isNull()) return false;
        int side = strip.height();
        // A 48 by 16 strip gives side 16, and 48 % 16 == 0 gives three frames at x = 0, 16 and 32;
        // a 40 by 16 picture stays one frame.
        if (side > 0 && strip.width() > side && strip.width() % side == 0)
            for (int x = 0; x < strip.width(); x += side) frames_.push_back(strip.copy(x, 0, side, side));
        else frames_.push_back(strip);
    }
    frame_ = 0;
    update();
    return !frames_.empty();
}

void AnimateControl::Close() {
    timer_.stop();
    frames_.clear();
    frame_ = 0;
    update();
}

void AnimateControl::Play(bool repeat) {
    if (frames_.empty()) return;
    repeat_ = repeat;
    Seek(0);
    timer_.start();
}

void AnimateControl::Stop() { timer_.stop(); }

void AnimateControl::Seek(int frame) {
    if (frames_.empty()) return;
    frame_ = std::clamp(frame, 0, FrameCount() - 1);
    update();
}

void AnimateControl::Step() {
    if (frames_.empty()) return;
    if (frame_ + 1 < FrameCount()) {
        Seek(frame_ + 1);
    } else if (repeat_) {
        Seek(0);
    } else {
        timer_.stop();
    }
}

void AnimateControl::paintEvent(QPaintEvent*) {
    if (frames_.empty()) return;
    QPainter painter(this);
    const QImage& image = frames_[size_t(frame_)];
    QPoint at(0, 0);
    // A frame larger than the widget gets a negative offset and is cropped evenly on both sides.
    if (style_ & ACS_CENTER) at = QPoint((width() - image.width()) / 2, (height() - image.height()) / 2);
    painter.drawImage(at, image);
}

} // namespace gb
