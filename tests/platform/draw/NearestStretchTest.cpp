// The stretch that samples the source pixel under each target pixel's centre.
#include "platform/draw/NearestStretch.h"

#include <gtest/gtest.h>

namespace gb {
namespace {

QImage Numbered(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x, y, 9));
    return image;
}

TEST(NearestStretch, EachPixelTakesTheSourcePixelUnderItsCentre) {
    const QImage source = Numbered(8, 6);
    struct Case {
        const char* what;
        QRect area, placed;
        QPoint at;   // a target pixel
        QPoint from; // the source pixel it shows
    } cases[] = {
        {"doubled", {0, 0, 8, 6}, {0, 0, 16, 12}, {5, 7}, {2, 3}},
        {"halved: the second of each pair", {0, 0, 8, 6}, {0, 0, 4, 3}, {1, 2}, {3, 5}},
        {"a part, moved", {2, 1, 4, 4}, {10, 10, 8, 8}, {17, 10}, {5, 1}},
        {"placed beyond the edge", {0, 0, 8, 6}, {-8, -6, 16, 12}, {0, 0}, {4, 3}},
        {"an area reaching beyond the source takes its edge", {4, 0, 8, 6}, {0, 0, 8, 6}, {7, 0}, {7, 0}},
    };
    for (const Case& c : cases) {
        QImage target(20, 20, QImage::Format_RGB32);
        target.fill(Qt::white);
        StretchNearest(source, c.area, c.placed, target, target.rect());
        EXPECT_EQ(target.pixel(c.at), source.pixel(c.from)) << c.what;
    }
}

// Drawn in pieces (as a window is painted a part at a time, or in bands on two cores),
// a stretch is the same as drawn whole; a large one is split over two cores itself.
TEST(NearestStretch, PiecesGiveTheWholeAndNothingOfTheSourceGivesBlack) {
    const QImage source = Numbered(203, 157);
    const QRect area(3, 2, 197, 151), placed(-7, 5, 1413, 1029);
    QImage whole(1400, 1040, QImage::Format_RGB32);
    whole.fill(Qt::white);
    StretchNearest(source, area, placed, whole, whole.rect());
    QImage pieces(1400, 1040, QImage::Format_RGB32);
    pieces.fill(Qt::white);
    for (int y = 0; y < 1040; y += 97)
        for (int x = 0; x < 1400; x += 131) StretchNearest(source, area, placed, pieces, QRect(x, y, 131, 97));
    EXPECT_EQ(pieces, whole);
    EXPECT_EQ(whole.pixel(0, 0), qRgb(255, 255, 255)); // above the placed rectangle

    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(Qt::white);
    StretchNearest(source, QRect(500, 500, 10, 10), QRect(2, 2, 4, 4), target, target.rect());
    EXPECT_EQ(target.pixel(3, 3), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(7, 7), qRgb(255, 255, 255));
}

} // namespace
} // namespace gb
