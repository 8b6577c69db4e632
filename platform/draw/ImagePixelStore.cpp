#include "ImagePixelStore.h"
#include "NearestStretch.h"
#include "PixelRows.h"
#include "RowBands.h"

#include <QPaintEngine>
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

void ImagePixelStore::Replacing(const QRect& area, const QImage* source) const {
    if (size_.isEmpty() || !area.contains(Bounds())) return;
    if (source && made_ && source->cacheKey() == image_.cacheKey()) return;
    deferred_.reset();
    if (made_ && image_.isDetached()) return;
    image_ = QImage(size_, QImage::Format_RGB32);
    made_ = true;
    const_cast<ImagePixelStore*>(this)->copied_ = {};
}

QImage& ImagePixelStore::Pixels() const {
    if (deferred_) MakeDeferred();
    return Base();
}

namespace {

// The image a painter's drawing ends in, when it is one whose pixels can be written
// directly (a window's raster backing store, an image), with the painter's coordinates
// only shifted by whole pixels: `shift` tells by how much.
QImage* DirectTarget(QPainter& painter, QPoint& shift) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    // Opaque pixels only: the store's pixels are copied into it as they are.
    if (image->format() != QImage::Format_RGB32) return nullptr;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != int(transform.dx()) ||
        transform.dy() != int(transform.dy()))
        return nullptr;
    shift = QPoint(int(transform.dx()), int(transform.dy()));
    return image;
}

} // namespace

void ImagePixelStore::PaintInto(QPainter& painter, const QRect& area) const {
    QRect inside = area & Bounds();
    if (inside.isEmpty()) return;
    QPoint shift;
    QImage* target = DirectTarget(painter, shift);
    if (target && !target->isDetached()) target = nullptr;
    if (target) inside &= target->rect().translated(-shift);
    if (inside.isEmpty()) return;
    // Drawn straight into the target: a copy, and a stretch whose every pixel comes out
    // as it will in the image; anything else is made in the image first.
    if (deferred_ && !(target && (deferred_->dib || CanStretchNearest(deferred_->source.format(), target->format())))) MakeDeferred();
    const QImage& base = Base();
    if (!target) {
        painter.drawImage(inside.topLeft(), base, inside);
        return;
    }
    const std::optional<Deferred>& waiting = deferred_;
    const QRect drawn = waiting ? inside & waiting->covers : QRect();
    const QRegion plain = QRegion(inside) - QRegion(drawn);
    // Straight into the target's pixels (not shared: nothing to copy first), a large
    // area in two row bands on two cores.
    uchar* bits = const_cast<uchar*>(target->constBits());
    const qsizetype stride = target->bytesPerLine();
    const bool copying = waiting && !waiting->stretch && !waiting->dib && !drawn.isEmpty();
    const int64_t count = int64_t(inside.width()) * inside.height();
    const bool streaming = count >= kStreamingPixels;
    auto copyRows = [&](const QImage& from, const QRect& part, QPoint fromCorner) {
        for (int y = 0; y < part.height(); ++y)
            CopyPixelRow(reinterpret_cast<QRgb*>(bits + (part.top() + y + shift.y()) * stride) + part.left() + shift.x(),
                         reinterpret_cast<const QRgb*>(from.constScanLine(fromCorner.y() + y)) + fromCorner.x(),
                         part.width(), streaming);
    };
    if (!plain.isEmpty() || copying) {
        ForRowBands(inside.height(), count, true, [&](int first, int last) {
            const QRect band(inside.left(), inside.top() + first, inside.width(), last - first);
            for (const QRect& part : plain & band) copyRows(base, part, part.topLeft());
            const QRect copied = drawn & band;
            if (copying && !copied.isEmpty())
                copyRows(waiting->source, copied, copied.topLeft() + waiting->area.topLeft() - waiting->at);
            StreamingDone(streaming);
        });
    }
    QImage pixels(bits, target->width(), target->height(), stride, target->format());
    if (waiting && waiting->dib && !drawn.isEmpty())
        DibIntoImage(waiting->dib->bits.data(), waiting->dib->layout,
                     drawn.translated(waiting->area.topLeft() - waiting->at), pixels, drawn.topLeft() + shift);
    if (waiting && waiting->stretch && !drawn.isEmpty())
        StretchNearest(waiting->source, waiting->area, waiting->placed.translated(shift), pixels, drawn.translated(shift));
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
    if (drawing.dib) {
        Replacing(drawing.covers);
        self->copied_ = {};
        DibIntoImage(drawing.dib->bits.data(), drawing.dib->layout, drawing.area, self->Base(), drawing.at);
    } else if (drawing.stretch && CanStretchNearest(drawing.source.format(), QImage::Format_RGB32)) {
        Replacing(drawing.covers, &drawing.source);
        self->copied_ = {};
        StretchNearest(drawing.source, drawing.area, drawing.placed, self->Base(), drawing.covers);
    } else if (drawing.stretch)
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
    Defer({true, QPoint(), pixels, area, placed, visible, nullptr});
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
        Defer({false, at, source, area, QRect(), QRect(at, area.size()), nullptr});
        return;
    }
    Copy(at, source, area);
}

void ImagePixelStore::Copy(QPoint at, const QImage& source, const QRect& area) {
    Replacing(QRect(at, area.size()), &source);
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
    if (area.isEmpty()) return;
    // A large 8-bit frame is converted when it is looked at, and straight into a window
    // when it is shown: a fade's frames are copied here at a quarter of their converted
    // size, and a frame a later one covers is never converted at all.
    if (layout.bitCount == 8 && layout.colours && int64_t(area.width()) * area.height() >= kStreamingPixels) {
        auto dib = std::make_shared<DibCopy>();
        dib->colours.assign(layout.colours, layout.colours + layout.colourCount);
        dib->layout = layout;
        dib->layout.width = area.width();
        dib->layout.height = area.height();
        dib->layout.bottomUp = false;
        dib->layout.stride = DibStride(area.width(), 8);
        dib->layout.colours = dib->colours.data();
        dib->bits.resize(size_t(dib->layout.ImageBytes()));
        for (int y = 0; y < area.height(); ++y)
            std::memcpy(dib->bits.data() + size_t(y) * dib->layout.stride, bits + layout.RowOffset(area.y() + y) + area.x(),
                        size_t(area.width()));
        Deferred drawing;
        drawing.at = at;
        drawing.area = QRect(QPoint(0, 0), area.size());
        drawing.covers = QRect(at, area.size());
        drawing.dib = std::move(dib);
        copied_ = {};
        Defer(std::move(drawing));
        return;
    }
    Replacing(QRect(at, area.size()));
    if (Pixels().isNull()) return;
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
