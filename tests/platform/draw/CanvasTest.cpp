// Canvases: the screen image, the persistent image and the switch between them.
#include "platform/draw/Canvas.h"
#include "platform/draw/DrawRecorder.h"
#include "platform/draw/Gdi.h"
#include "platform/draw/ImagePixelStore.h"

#include <QApplication>
#include <functional>
#include <vector>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace gb {
namespace {

constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);
constexpr ColorRef kBlack = Rgb(0, 0, 0);

ColorRef ScreenAt(const Canvas& canvas, int x, int y) { return FromQRgb(canvas.ScreenImage().pixel(x, y)); }
ColorRef PersistentAt(const Canvas& canvas, int x, int y) { return FromQRgb(canvas.PersistentImage().pixel(x, y)); }

TEST(Canvas, DrawingFollowsThePersistentSwitchAndClearAndRefreshRestore) {
    Canvas canvas(20, 10);
    canvas.SetBackColor(kBlack);
    canvas.SetPersistentDrawing(true);
    canvas.Clear();
    canvas.FillRect(0, 0, 5, 5, kRed);
    // Persistent drawing reaches the screen when the switch goes off.
    EXPECT_EQ(PersistentAt(canvas, 1, 1), kRed);
    canvas.SetPersistentDrawing(false);
    EXPECT_EQ(ScreenAt(canvas, 1, 1), kRed);
    EXPECT_EQ(ScreenAt(canvas, 10, 1), kBlack);

    // Drawing with the switch off stays off the persistent image ...
    canvas.FillRect(8, 0, 5, 5, kBlue);
    SetPixel(canvas.hDC(), 15, 8, kBlue);
    EXPECT_EQ(ScreenAt(canvas, 9, 1), kBlue);
    EXPECT_EQ(ScreenAt(canvas, 15, 8), kBlue);
    EXPECT_EQ(PersistentAt(canvas, 9, 1), kBlack);
    // ... and a clear (or a refresh) gives the screen the persistent image back.
    canvas.Clear();
    EXPECT_EQ(ScreenAt(canvas, 9, 1), kBlack);
    EXPECT_EQ(ScreenAt(canvas, 1, 1), kRed);
    canvas.FillRect(8, 0, 5, 5, kBlue);
    canvas.Refresh();
    EXPECT_EQ(ScreenAt(canvas, 9, 1), kBlack);

    // The device context reads what it draws into: the active image.
    EXPECT_EQ(GetPixel(canvas.hDC(), 1, 1), kRed);
    // A clear with the switch on empties the persistent image too.
    canvas.SetPersistentDrawing(true);
    canvas.Clear();
    canvas.SetPersistentDrawing(false);
    EXPECT_EQ(ScreenAt(canvas, 1, 1), kBlack);
    EXPECT_EQ(PersistentAt(canvas, 1, 1), kBlack);
}

TEST(Canvas, BackgroundPictureAndImage) {
    QImage stripes(4, 2, QImage::Format_RGB32);
    stripes.fill(Qt::green);
    Canvas canvas(6, 3);
    canvas.SetBackColor(kBlack);
    canvas.SetBackgroundPicture(Picture::FromImage(stripes));
    EXPECT_EQ(PersistentAt(canvas, 3, 1), Rgb(0, 255, 0));
    EXPECT_EQ(PersistentAt(canvas, 5, 2), kBlack);
    EXPECT_EQ(ScreenAt(canvas, 3, 1), Rgb(0, 255, 0));
    // The image is a bitmap picture of the canvas's size, taken at that moment.
    Picture image = canvas.Image();
    EXPECT_EQ(image.Type(), PictureType::Bitmap);
    EXPECT_EQ(image.PixelWidth(), 6);
    EXPECT_EQ(image.PixelHeight(), 3);
    canvas.SetPersistentDrawing(true);
    canvas.FillRect(0, 0, 6, 3, kRed);
    EXPECT_EQ(FromQRgb(image.Image().pixel(0, 0)), Rgb(0, 255, 0));
    // A clear with the switch on restores the background picture.
    canvas.Clear();
    EXPECT_EQ(PersistentAt(canvas, 0, 0), Rgb(0, 255, 0));
    // Growing keeps what was drawn; the new part shows the background.
    canvas.SetPersistentDrawing(false);
    canvas.Resize(2, 2);
    canvas.Resize(8, 3);
    EXPECT_EQ(PersistentAt(canvas, 0, 0), Rgb(0, 255, 0));
    EXPECT_EQ(ScreenAt(canvas, 3, 1), Rgb(0, 255, 0));
    EXPECT_EQ(PersistentAt(canvas, 3, 1), Rgb(0, 255, 0));
    EXPECT_EQ(PersistentAt(canvas, 7, 0), kBlack);
}

// A picture drawn over a whole canvas lends it its pixels: drawing on the canvas (or a
// block transfer into it) afterwards must leave the picture as it was, and a canvas
// resized and not drawn yet reads as its back colour.
TEST(Canvas, PixelsTakenWholeFromAPictureStayThePicturesOwn) {
    QImage pixels(8, 6, QImage::Format_RGB32);
    pixels.fill(qRgb(0, 0, 255));
    const Picture picture = Picture::FromImage(pixels);
    Canvas canvas(8, 6);
    canvas.SetBackColor(kBlack);
    canvas.SetPersistentDrawing(true);
    canvas.DrawPicture(picture, 0, 0);
    canvas.SetPersistentDrawing(false);
    EXPECT_EQ(ScreenAt(canvas, 3, 3), kBlue);
    canvas.FillRect(0, 0, 4, 4, kRed);
    Canvas other(8, 6);
    BitBlt(other.hDC(), 0, 0, 8, 6, canvas.hDC(), 0, 0, SRCCOPY);
    other.FillRect(4, 4, 2, 2, kRed);
    EXPECT_EQ(ScreenAt(canvas, 1, 1), kRed);
    EXPECT_EQ(ScreenAt(other, 1, 1), kRed);
    EXPECT_EQ(ScreenAt(canvas, 5, 5), kBlue);
    EXPECT_EQ(PersistentAt(canvas, 1, 1), kBlue);
    EXPECT_EQ(picture.Image().pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(pixels.pixel(5, 5), qRgb(0, 0, 255));

    canvas.Resize(0, 0);
    canvas.Resize(12, 3);
    EXPECT_EQ(PersistentAt(canvas, 11, 2), kBlack);
    EXPECT_EQ(ScreenAt(canvas, 0, 0), kBlack);
}

// A picture larger than the canvas, at its own size and at any place: the canvas holds
// the part that lies on it. The screen that shows the persistent image as it is keeps
// one set of pixels with it through a resize, and drawing on either afterwards stays
// on that one.
TEST(Canvas, ALargePictureAtItsOwnSizeAndOnePairOfPixelsThroughAResize) {
    QImage pixels(30, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) pixels.setPixel(x, y, qRgb(x, y, 7));
    const Picture picture = Picture::FromImage(pixels);
    struct Case {
        QPoint at;
    } cases[] = {{{0, 0}}, {{-5, -3}}, {{4, 2}}, {{-29, -19}}};
    for (const Case& c : cases) {
        Canvas canvas(12, 8);
        canvas.SetBackColor(kBlack);
        canvas.SetPersistentDrawing(true);
        canvas.Clear();
        canvas.DrawPicture(picture, c.at.x(), c.at.y());
        canvas.SetPersistentDrawing(false);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) {
                const QPoint from = QPoint(x, y) - c.at;
                const ColorRef want =
                    pixels.rect().contains(from) ? FromQRgb(pixels.pixel(from)) : kBlack;
                ASSERT_EQ(ScreenAt(canvas, x, y), want) << c.at.x() << "," << c.at.y() << " at " << x << "," << y;
                ASSERT_EQ(PersistentAt(canvas, x, y), want);
            }
    }

    Canvas canvas(12, 8);
    canvas.SetBackColor(kBlack);
    canvas.SetPersistentDrawing(true);
    canvas.DrawPicture(picture, 0, 0);
    canvas.SetPersistentDrawing(false);
    canvas.Resize(16, 6);
    EXPECT_EQ(canvas.ScreenImage().constBits(), canvas.PersistentImage().constBits());
    EXPECT_EQ(ScreenAt(canvas, 11, 5), FromQRgb(pixels.pixel(11, 5)));
    EXPECT_EQ(ScreenAt(canvas, 13, 1), kBlack);
    canvas.FillRect(0, 0, 2, 2, kRed);
    EXPECT_EQ(ScreenAt(canvas, 1, 1), kRed);
    EXPECT_EQ(PersistentAt(canvas, 1, 1), FromQRgb(pixels.pixel(1, 1)));
    EXPECT_EQ(pixels.pixel(1, 1), qRgb(1, 1, 7));
}

// A block transfer that grows over the place of an earlier one from the same picture
// draws only what is new, so anything that changed in between, on either side, must be
// copied again.
TEST(Canvas, RepeatedTransfersCopyAgainWhatChangedInBetween) {
    Canvas source(20, 10), target(20, 10);
    source.SetPersistentDrawing(true);
    source.FillRect(0, 0, 20, 10, kRed);
    BitBlt(target.hDC(), 0, 0, 10, 10, source.hDC(), 0, 0, SRCCOPY);
    target.FillRect(2, 2, 2, 2, kBlue);            // the target changed
    BitBlt(target.hDC(), 0, 0, 20, 10, source.hDC(), 0, 0, SRCCOPY);
    EXPECT_EQ(ScreenAt(target, 3, 3), kRed);
    source.FillRect(5, 5, 1, 1, kBlue);            // the picture changed
    BitBlt(target.hDC(), 0, 0, 20, 10, source.hDC(), 0, 0, SRCCOPY);
    EXPECT_EQ(ScreenAt(target, 5, 5), kBlue);
    BitBlt(target.hDC(), 1, 0, 19, 10, source.hDC(), 0, 0, SRCCOPY); // another displacement
    EXPECT_EQ(ScreenAt(target, 6, 5), kBlue);
    EXPECT_EQ(ScreenAt(target, 5, 5), kRed);
}

// Copies and stretches are made when the pixels are next looked at, and skipped when a
// later one covers them first: what the target shows must be what making each at once
// would show, whatever changes in the sources afterwards.
TEST(Canvas, TransfersInARowLeaveWhatEachMadeAtOnceWould) {
    Canvas red(20, 10), blue(20, 10), target(20, 10);
    for (auto [canvas, colour] : {std::pair{&red, kRed}, std::pair{&blue, kBlue}}) {
        canvas->SetBackColor(colour);
        canvas->SetPersistentDrawing(true);
        canvas->Clear();
        canvas->SetPersistentDrawing(false);
    }
    BitBlt(target.hDC(), 0, 0, 10, 10, red.hDC(), 0, 0, SRCCOPY);
    SetStretchBltMode(target.hDC(), COLORONCOLOR);
    StretchBlt(target.hDC(), 5, 0, 10, 10, blue.hDC(), 0, 0, 20, 10, SRCCOPY); // covers part of it
    EXPECT_EQ(ScreenAt(target, 2, 2), kRed);
    EXPECT_EQ(ScreenAt(target, 7, 2), kBlue);
    EXPECT_EQ(ScreenAt(target, 17, 2), Rgb(255, 255, 255));

    StretchBlt(target.hDC(), 0, 0, 20, 10, blue.hDC(), 0, 0, 10, 10, SRCCOPY);
    BitBlt(target.hDC(), 0, 0, 20, 10, red.hDC(), 0, 0, SRCCOPY); // covers all of it
    BitBlt(target.hDC(), 0, 0, 4, 4, blue.hDC(), 0, 0, SRCCOPY);
    red.FillRect(0, 0, 20, 10, kBlue); // the source changes after the copies
    EXPECT_EQ(ScreenAt(target, 1, 1), kBlue);
    EXPECT_EQ(ScreenAt(target, 8, 8), kRed);
    EXPECT_EQ(ScreenAt(target, 19, 9), kRed);
}

TEST(Canvas, PrintsTextInTheForeColourAndMovesToTheNextLine) {
    Canvas canvas(200, 60);
    canvas.SetBackColor(kBlack);
    canvas.SetPersistentDrawing(true);
    canvas.Clear();
    QFont font = canvas.Font();
    font.setPixelSize(20);
    font.setBold(true);
    canvas.SetFont(font);
    canvas.SetForeColor(Rgb(255, 255, 255));
    canvas.SetCurrentPosition(10, 10);
    const std::string text = "写真 Album";
    canvas.Print(text);
    const int width = canvas.TextWidth(text), height = canvas.TextHeight(text);
    EXPECT_GT(width, 40);
    EXPECT_GE(height, 20);
    EXPECT_EQ(canvas.CurrentX(), 0);
    EXPECT_EQ(canvas.CurrentY(), 10 + height);
    int white = 0, outside = 0;
    const QImage& image = canvas.PersistentImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qRed(image.pixel(x, y)) < 200) continue;
            const bool inBox = x >= 10 && x < 10 + width + 2 && y >= 10 && y < 10 + height;
            (inBox ? white : outside)++;
        }
    EXPECT_GT(white, 50);
    EXPECT_EQ(outside, 0);
}

TEST(Canvas, LinesAndPointsUseTheDrawWidth) {
    Canvas canvas(40, 40);
    canvas.SetBackColor(kBlack);
    canvas.SetPersistentDrawing(true);
    canvas.Clear();
    canvas.SetPersistentDrawing(false);
    canvas.SetForeColor(kRed);
    canvas.SetDrawWidth(1);
    canvas.Line(0, 5, 30, 5);
    EXPECT_EQ(ScreenAt(canvas, 15, 5), kRed);
    EXPECT_EQ(ScreenAt(canvas, 15, 7), kBlack);
    canvas.SetDrawWidth(10);
    canvas.SetPixel(20, 25);
    EXPECT_EQ(ScreenAt(canvas, 20, 25), kRed);
    EXPECT_EQ(ScreenAt(canvas, 23, 25), kRed);
    EXPECT_EQ(ScreenAt(canvas, 30, 25), kBlack);
    EXPECT_EQ(canvas.CurrentX(), 20);
}

TEST(Canvas, BoundWindowShowsTheScreenImage) {
    QWidget window;
    window.resize(50, 40);
    Canvas canvas;
    canvas.Bind(HandleOf(&window));
    EXPECT_EQ(canvas.Width(), 50);
    EXPECT_EQ(canvas.Height(), 40);
    window.show();
    canvas.SetBackColor(kBlack);
    canvas.SetPersistentDrawing(true);
    canvas.Clear();
    canvas.SetPersistentDrawing(false);
    canvas.FillRect(10, 10, 10, 10, kRed);
    QImage shown = window.grab().toImage();
    EXPECT_EQ(FromQRgb(shown.pixel(15, 15)), kRed);
    EXPECT_EQ(FromQRgb(shown.pixel(30, 30)), kBlack);
    window.resize(80, 60);
    QApplication::processEvents();
    EXPECT_EQ(canvas.Width(), 80);
    EXPECT_EQ(ScreenAt(canvas, 15, 15), kRed);
}

// A copy or stretch not made in the screen image yet is painted into the window
// straight from its source: what the window shows must be what the image then holds.
TEST(Canvas, AWindowShowsTransfersNotMadeYetAsTheImageWillHoldThem) {
    QImage pixels(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) pixels.setPixel(x, y, qRgb(x * 6, y * 11, (x * y) % 256));
    Canvas source(37, 23);
    source.SetPersistentDrawing(true);
    source.DrawPicture(Picture::FromImage(pixels), 0, 0);
    struct Case {
        const char* what;
        std::function<void(Hdc)> draw;
    } cases[] = {
        {"stretched larger", [&](Hdc dc) { StretchBlt(dc, 5, 4, 53, 31, source.hDC(), 0, 0, 37, 23, SRCCOPY); }},
        {"stretched over the edges",
         [&](Hdc dc) { StretchBlt(dc, -9, -7, 80, 70, source.hDC(), 2, 3, 30, 17, SRCCOPY); }},
        {"stretched smaller", [&](Hdc dc) { StretchBlt(dc, 20, 10, 13, 9, source.hDC(), 0, 0, 37, 23, SRCCOPY); }},
        {"copied from an offset", [&](Hdc dc) { BitBlt(dc, 0, 0, 25, 23, source.hDC(), 12, 0, SRCCOPY); }},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(60, 45);
        Canvas canvas;
        canvas.Bind(HandleOf(&window));
        window.show();
        canvas.SetBackColor(kBlue);
        canvas.SetPersistentDrawing(true);
        canvas.Clear();
        canvas.SetPersistentDrawing(false);
        SetStretchBltMode(canvas.hDC(), COLORONCOLOR);
        c.draw(canvas.hDC());
        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage& held = canvas.ScreenImage();
        for (int y = 0; y < 45; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_EQ(shown.pixel(x, y), held.pixel(x, y)) << c.what << " at " << x << "," << y;
    }
}

// Writes `area` of a bottom-up 8-bit bitmap of 1600 x 1100 with a palette of its own to
// `at`, then spoils the bitmap's bytes and colours.
void WriteFrame(ImagePixelStore& store, QPoint at, const QRect& area) {
    std::vector<RgbQuad> colours(256);
    for (int i = 0; i < 256; ++i) colours[size_t(i)] = RgbQuad{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
    DibLayout layout;
    layout.width = 1600, layout.height = 1100, layout.bottomUp = true, layout.bitCount = 8;
    layout.stride = DibStride(1600, 8);
    layout.colours = colours.data(), layout.colourCount = 256;
    std::vector<uint8_t> bits(size_t(layout.ImageBytes()));
    for (int y = 0; y < 1100; ++y)
        for (int x = 0; x < 1600; ++x) bits[size_t(layout.RowOffset(y)) + size_t(x)] = uint8_t((x * 3 + y) % 256);
    store.WriteDib(at, bits.data(), layout, area);
    std::fill(bits.begin(), bits.end(), uint8_t(0));
    std::fill(colours.begin(), colours.end(), RgbQuad{});
}

// Painted into a large image (a window's backing store) at an offset, in two bands on
// two cores, a store with a stretch, copy or bitmap frame still waiting gives the pixels
// it then holds.
TEST(Canvas, ALargeStorePaintsIntoAnImageAsItWillHoldItsPixels) {
    QImage pixels(301, 203, QImage::Format_RGB32);
    for (int y = 0; y < 203; ++y)
        for (int x = 0; x < 301; ++x) pixels.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    struct Case {
        const char* what;
        std::function<void(ImagePixelStore&)> draw;
    } cases[] = {
        {"nothing waiting", [](ImagePixelStore&) {}},
        {"a stretch growing from the middle",
         [&](ImagePixelStore& s) { s.Stretch(QRect(300, 200, 1000, 700), pixels, pixels.rect(), false); }},
        {"a stretch beyond every edge",
         [&](ImagePixelStore& s) { s.Stretch(QRect(-50, -40, 1800, 1300), pixels, QRect(3, 5, 290, 190), false); }},
        {"a copy from an offset",
         [&](ImagePixelStore& s) { s.Write(QPoint(700, 500), pixels, QRect(20, 10, 281, 193)); }},
        // A frame of an 8-bit bitmap: its bytes and colours may change once written.
        {"an 8-bit frame", [&](ImagePixelStore& s) { WriteFrame(s, QPoint(0, 0), QRect(0, 0, 1600, 1100)); }},
        {"part of an 8-bit frame, moved",
         [&](ImagePixelStore& s) { WriteFrame(s, QPoint(100, 50), QRect(30, 20, 1200, 900)); }},
    };
    for (const Case& c : cases) {
        ImagePixelStore store(QSize(1600, 1100), qRgb(0, 0, 255));
        store.Stretch(QRect(0, 0, 1600, 1100), pixels, QRect(0, 0, 50, 50), false);
        store.Image(); // made: what lies under the drawing below
        c.draw(store);
        QImage target(1700, 1200, QImage::Format_RGB32);
        target.fill(Qt::black);
        {
            QPainter painter(&target);
            painter.translate(60, 70);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            store.PaintInto(painter, QRect(0, 0, 1600, 1100));
        }
        const QImage& held = store.Image();
        for (int y = 0; y < 1100; y += 3)
            for (int x = 0; x < 1600; x += 3)
                ASSERT_EQ(target.pixel(x + 60, y + 70), held.pixel(x, y)) << c.what << " at " << x << "," << y;
        EXPECT_EQ(target.pixel(59, 69), qRgb(0, 0, 0)) << c.what;
    }

    // The frame holds the bitmap's colours as they were when it was written.
    ImagePixelStore store(QSize(1600, 1100), qRgb(0, 0, 255));
    WriteFrame(store, QPoint(100, 50), QRect(30, 20, 1200, 900));
    const int index = ((30 + 7) * 3 + (20 + 5)) % 256; // bitmap pixel (37, 25), shown at (107, 55)
    EXPECT_EQ(store.Image().pixel(107, 55), qRgb(index / 2, 255 - index, index));
    EXPECT_EQ(store.Image().pixel(50, 20), qRgb(0, 0, 255));
}

// Counts the paint events a window receives.
struct PaintCounter : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

TEST(Canvas, ScreenDrawingIsPaintedByTheEventLoopOrAtOnceWhenPresented) {
    QWidget window;
    window.resize(30, 20);
    Canvas canvas;
    canvas.Bind(HandleOf(&window));
    PaintCounter counter;
    window.installEventFilter(&counter);
    window.show();
    for (int i = 0; i < 100 && !window.windowHandle()->isExposed(); ++i) QApplication::processEvents();
    QApplication::processEvents();
    const int before = counter.paints;
    canvas.FillRect(0, 0, 5, 5, kRed);
    EXPECT_EQ(counter.paints, before);
    PresentScreens();
    EXPECT_EQ(counter.paints, before + 1);
    PresentScreens(); // nothing new to show
    EXPECT_EQ(counter.paints, before + 1);
    canvas.FillRect(0, 0, 5, 5, kBlue);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, before + 2);
    EXPECT_EQ(FromQRgb(window.grab().toImage().pixel(2, 2)), kBlue);
}

TEST(Canvas, CanvasOperationsAreRecorded) {
    Canvas canvas(10, 10);
    ScopedDrawLog log;
    canvas.SetPersistentDrawing(true);
    canvas.Clear();
    canvas.SetForeColor(kRed);
    canvas.SetCurrentPosition(3, 4);
    canvas.Print("A");
    canvas.SetPersistentDrawing(false);
    ASSERT_EQ(log.records.size(), 4u);
    EXPECT_EQ(log.records[0].kind, DrawRecord::Kind::PersistentDrawing);
    EXPECT_TRUE(log.records[0].on);
    EXPECT_EQ(log.records[1].kind, DrawRecord::Kind::Clear);
    EXPECT_EQ(log.records[2].kind, DrawRecord::Kind::Print);
    EXPECT_EQ(log.records[2].text, "A");
    EXPECT_EQ(log.records[2].x, 3);
    EXPECT_EQ(log.records[2].colour, kRed);
    EXPECT_FALSE(log.records[3].on);
    EXPECT_EQ(log.records[3].target, canvas.hDC());
}

} // namespace
} // namespace gb
