#pragma once
// A pixel store over a 32-bit QImage (RGB32): device-dependent bitmaps and the screen
// and persistent images of a canvas. Its pixels are made when first used (a store that
// is resized and then written over as a whole never fills a picture it throws away),
// and a write of a whole image of the store's size and format shares that image's
// pixels instead of copying them (Qt copies them when either side changes later).
// A plain copy or a stretch is made when the pixels are next looked at or changed
// otherwise, and not at all when a later copy or stretch covers its place first: a
// step of an animation that the screen never showed costs nothing.
#include "PixelStore.h"

#include <QRegion>
#include <memory>
#include <optional>
#include <vector>

namespace gb {

class ImagePixelStore : public PixelStore {
public:
    explicit ImagePixelStore(QSize size = QSize(0, 0), QRgb fill = 0xFF000000u);

    QSize Size() const override { return size_; }
    QImage Read(QRect& area) const override;
    void Write(QPoint at, const QImage& source, const QRect& area) override;
    void Paint(const QRect& touched, const std::function<void(QPainter&)>& draw) override;
    void Stretch(const QRect& placed, const QImage& pixels, const QRect& area, bool smooth) override;
    // Straight into the image, without a picture in between (a fade converts a whole
    // frame per step).
    void WriteDib(QPoint at, const uint8_t* bits, const DibLayout& layout, const QRect& area) override;

    const QImage& Image() const { return Pixels(); }
    // For drawing into the image directly.
    QImage& Image() {
        QImage& image = Pixels();
        copied_ = {};
        return image;
    }
    // All of the store `fill` (made when next used, so pixels shared with another
    // store are not copied first).
    void Reset(QRgb fill);
    // A new size; what fits stays at its place, the rest is `fill`.
    void Resize(QSize size, QRgb fill);
    // Paints `area` of the store with `painter` at the same place. A copy or stretch
    // still waiting is drawn straight there and goes on waiting: showing a step of an
    // animation costs one pass over what is shown, not a second one into the image.
    void PaintInto(QPainter& painter, const QRect& area) const;
    // Both stores hold the very same pixels (neither has drawing waiting).
    bool SharesPixelsWith(const ImagePixelStore& other) const {
        return made_ && other.made_ && !deferred_ && !other.deferred_ && image_.constBits() == other.image_.constBits();
    }

private:
    // The image, made now if it was not made yet, with the deferred drawing in it.
    QImage& Pixels() const;
    // The image as it is, without the deferred drawing (made if it was not made yet).
    QImage& Base() const;
    // Before drawing from `source` that sets every pixel of `area`: when that is the
    // whole image and the source is not the image itself, its old pixels are neither
    // copied (out of an image that shares them) nor filled, and drawing still waiting is
    // dropped.
    void Replacing(const QRect& area, const QImage* source = nullptr) const;

    // A copy (`stretch` false: `area` of `source` to `at`) or a stretch (`area` of
    // `source` into `placed`) not made yet; `covers` is what it changes.
    // The pixels of a large 8-bit device-independent bitmap written here (a fade's
    // frame): a copy of its part, top-down, with its own colours.
    struct DibCopy {
        std::vector<uint8_t> bits;
        std::vector<RgbQuad> colours;
        DibLayout layout;
    };
    struct Deferred {
        bool stretch = false;
        QPoint at;
        QImage source;
        QRect area;
        QRect placed;
        QRect covers;
        std::shared_ptr<const DibCopy> dib; // set: a conversion of `area` of it to `at`
    };
    void Defer(Deferred drawing);
    void MakeDeferred() const;
    void Copy(QPoint at, const QImage& source, const QRect& area);
    mutable std::optional<Deferred> deferred_;

    // What the last plain copies brought here and nothing changed since: the pixels of
    // the image with key `source`, displaced by `offset`, over `done`. Copying them
    // again (a transition growing a rectangle over an unchanged picture, the final
    // copy after it) only needs the part not covered yet.
    struct CopiedArea {
        qint64 source = 0;
        QPoint offset;
        QRegion done;
    };
    CopiedArea copied_;
    QSize size_;
    QRgb fill_;
    mutable QImage image_;
    mutable bool made_ = false;
};

} // namespace gb
