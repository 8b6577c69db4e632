#include "ImagePixelStore.h"

#include <QPainter>
#include <cstring>

namespace gb {

ImagePixelStore::ImagePixelStore(QSize size, QRgb fill) : size_(size.expandedTo(QSize(0, 0))), fill_(fill) {}

QImage& ImagePixelStore::Base() const {
    if (!made_) {
        image_ = QImage(size_, QImage::Format_RGB32);
        image_.fill(fill_);
        made_ = true;
    }
    return image_;
}

QImage& ImagePixelStore::Pixels() const {
    if (deferred_) MakeDeferred();
    return Base();
}

void ImagePixelStore::PaintInto(QPainter& painter, const QRect& area) const {
    const QRect inside = area & Bounds();
    if (inside.isEmpty()) return;
    // Only an opaque source replaces every pixel of its place as it is drawn.
    if (deferred_ && deferred_->source.format() != QImage::Format_RGB32) MakeDeferred();
    const QRect drawn = deferred_ ? inside & deferred_->covers : QRect();
    const QRegion rest = QRegion(inside) - QRegion(drawn);
    if (!rest.isEmpty()) {
        const QImage& base = Base();
        for (const QRect& part : rest) painter.drawImage(part.topLeft(), base, part);
    }
    if (drawn.isEmpty()) return;
    const Deferred& drawing = *deferred_;
    painter.save();
    painter.setClipRect(drawn);
    if (drawing.stretch) {
        // As PixelStore::Stretch draws it into the image.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(drawing.placed), drawing.source, QRectF(drawing.area));
    } else {
        painter.drawImage(drawn.topLeft(), drawing.source, drawn.translated(drawing.area.topLeft() - drawing.at));
    }
    painter.restore();
}

QImage ImagePixelStore::Read(QRect&) const { return Pixels(); }

void ImagePixelStore::Defer(Deferred drawing) {
    if (deferred_ && !drawing.covers.contains(deferred_->covers)) MakeDeferred();
    deferred_ = std::move(drawing);
}

void ImagePixelStore::MakeDeferred() const {
    Deferred drawing = std::move(*deferred_);
    deferred_.reset();
    auto* self = const_cast<ImagePixelStore*>(this);
    if (drawing.stretch)
        self->PixelStore::Stretch(drawing.placed, drawing.source, drawing.area, false);
    else
        self->Copy(drawing.at, drawing.source, drawing.area);
}

void ImagePixelStore::Stretch(const QRect& placed, const QImage& pixels, const QRect& area, bool smooth) {
    const QRect visible = placed & Bounds();
    if (visible.isEmpty() || area.isEmpty()) return;
    if (smooth) {
        PixelStore::Stretch(placed, pixels, area, smooth);
        return;
    }
    Defer({true, QPoint(), pixels, area, placed, visible});
}

void ImagePixelStore::Write(QPoint at, const QImage& source, const QRect& area) {
    if (area.isEmpty()) return;
    if (at.isNull() && area == source.rect() && source.size() == size_ && source.format() == QImage::Format_RGB32) {
        deferred_.reset(); // all of it replaced
        image_ = source;   // the whole store: share the pixels
        made_ = true;
        copied_ = {source.cacheKey(), QPoint(0, 0), QRegion(source.rect())};
        return;
    }
    const bool plain = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
    if (plain && (!made_ || source.cacheKey() != image_.cacheKey())) {
        Defer({false, at, source, area, QRect(), QRect(at, area.size())});
        return;
    }
    Copy(at, source, area);
}

void ImagePixelStore::Copy(QPoint at, const QImage& source, const QRect& area) {
    Pixels();
    const bool plain = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
    if (!plain) {
        copied_ = {};
        QPainter painter(&image_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(at, source, area);
        return;
    }
    const QRect placed(at, area.size());
    const QPoint offset = at - area.topLeft();
    const qint64 key = source.cacheKey();
    QRegion todo(placed);
    if (key == image_.cacheKey()) {
        copied_ = {}; // within the store itself
        if (offset.isNull()) return;
    } else if (copied_.source == key && copied_.offset == offset) {
        todo -= copied_.done;
        // Many separate pieces (blinds, a dissolve) gain nothing and cost the region's
        // bookkeeping: start afresh.
        copied_.done = copied_.done.rectCount() > 64 ? QRegion(placed) : copied_.done + placed;
    } else {
        copied_ = {key, offset, QRegion(placed)};
    }
    if (todo.isEmpty()) return;
    // Same pixel layout: copy the rows (memmove, because source and target may be
    // one image when a store copies within itself).
    uchar* target = image_.bits(); // detaches when the source shares the data
    const qsizetype targetStride = image_.bytesPerLine();
    const uchar* from = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    for (const QRect& to : todo) {
        const QRect part = to.translated(-offset);
        const size_t bytes = size_t(to.width()) * 4;
        if (from == target && part.y() < to.y()) {
            for (int row = to.height() - 1; row >= 0; --row)
                std::memmove(target + (to.y() + row) * targetStride + to.x() * 4,
                             from + (part.y() + row) * sourceStride + part.x() * 4, bytes);
        } else {
            for (int row = 0; row < to.height(); ++row)
                std::memmove(target + (to.y() + row) * targetStride + to.x() * 4,
                             from + (part.y() + row) * sourceStride + part.x() * 4, bytes);
        }
    }
}

void ImagePixelStore::WriteDib(QPoint at, const uint8_t* bits, const DibLayout& layout, const QRect& area) {
    if (area.isEmpty() || Pixels().isNull()) return;
    copied_ = {};
    DibIntoImage(bits, layout, area, image_, at);
}

void ImagePixelStore::Paint(const QRect& touched, const std::function<void(QPainter&)>& draw) {
    if (Pixels().isNull()) return;
    copied_ = {};
    QPainter painter(&image_);
    painter.setClipRect(touched);
    draw(painter);
}

void ImagePixelStore::Reset(QRgb fill) {
    deferred_.reset();
    image_ = QImage();
    made_ = false;
    fill_ = fill;
    copied_ = {};
}

void ImagePixelStore::Resize(QSize size, QRgb fill) {
    size = size.expandedTo(QSize(0, 0));
    if (size == size_) return;
    if (deferred_) MakeDeferred();
    copied_ = {};
    // Nothing kept (or all of it one colour): the pixels wait until they are used.
    if (!made_ && (fill == fill_ || size_.isEmpty())) {
        size_ = size, fill_ = fill;
        return;
    }
    if (size.isEmpty()) {
        size_ = size, fill_ = fill;
        image_ = QImage();
        made_ = false;
        return;
    }
    Pixels();
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(fill);
    if (!image_.isNull() && !resized.isNull()) {
        QPainter painter(&resized);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, image_);
    }
    image_ = resized;
    size_ = size;
    fill_ = fill;
}

} // namespace gb
