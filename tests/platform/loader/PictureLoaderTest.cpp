// The picture loader on the files that used to hurt it: edited camera files with a
// stale embedded thumbnail, decompression bombs, top-down bitmaps, named pipes; and decoding ahead.
#include "bench/BenchPictures.h"
#include "platform/loader/DecodeAhead.h"
#include "platform/loader/PictureLoader.h"

#include <QColorSpace>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <vector>

namespace gb {
namespace {

using bench::JpegBytes;
using bench::WithExifThumbnail;
using bench::WriteBytes;

QImage Filled(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class LoaderTest : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
    void Write(const std::string& name, const QByteArray& bytes) const { ASSERT_TRUE(WriteBytes(QString::fromStdString(File(name)), bytes)); }
    QTemporaryDir dir;
};

// A picture recoloured after shooting (red) by a program that kept the camera's Exif
// block still carries the old embedded thumbnail (blue): the thumbnail shows the
// picture as it is, whatever the embedded one looks like, turned as the picture is.
TEST_F(LoaderTest, AThumbnailShowsThePictureAsItIsNeverAStaleEmbeddedOne) {
    struct Case {
        QSize picture, thumbnail;
        uint16_t orientation;
        QSize expected;
    } cases[] = {
        {{800, 600}, {160, 120}, 1, {80, 60}},
        {{600, 400}, {160, 107}, 1, {80, 53}},
        {{800, 600}, {160, 120}, 6, {60, 80}},
    };
    for (const Case& c : cases) {
        const QByteArray main = JpegBytes(Filled(c.picture.width(), c.picture.height(), Qt::red), 90);
        const QByteArray stale = JpegBytes(Filled(c.thumbnail.width(), c.thumbnail.height(), Qt::blue), 90);
        Write("edited.jpg", WithExifThumbnail(main, stale, c.orientation));
        const LoadedPicture loaded = LoadPictureFromFile(File("edited.jpg"), 80);
        ASSERT_FALSE(loaded.picture.IsEmpty()) << c.picture.width();
        EXPECT_EQ(loaded.picture.Image().size(), c.expected) << c.picture.width();
        const QColor centre = loaded.picture.Image().pixelColor(c.expected.width() / 2, c.expected.height() / 2);
        EXPECT_GT(centre.red(), 200) << c.picture.width();
        EXPECT_LT(centre.blue(), 60) << c.picture.width();
        const QSize upright = c.orientation == 6 ? c.picture.transposed() : c.picture;
        EXPECT_EQ(loaded.size, upright);
    }
}

// Files that claim a huge canvas in a few bytes: a thumbnail or a stored sheet of them
// is refused instead of costing hundreds of megabytes; a JPEG sheet is cut to the
// surface.
TEST_F(LoaderTest, ThumbnailsAndSheetsKeepToADecodingBudget) {
    // A GIF of 35 bytes whose logical screen is 9999 x 9999 pixels, with one pixel.
    const unsigned char gif[] = {'G',  'I',  'F', '8', '9', 'a', 0x0F, 0x27, 0x0F, 0x27, 0x80, 0x00,
                                 0x00, 0xFF, 0,   0,   0,   0,   0xFF, 0x2C, 0,    0,    0,
                                 0,    1,    0,   1,   0,   0,   0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    static_assert(sizeof gif == 35);
    Write("bomb.gif", QByteArray(reinterpret_cast<const char*>(gif), sizeof gif));
    EXPECT_EQ(LoadPictureFromFile(File("bomb.gif"), 80).error, PictureError::NotAPicture);
    EXPECT_TRUE(LoadSheetPicture(File("bomb.gif"), QSize(640, 5120)).picture.IsEmpty());


    // A JPEG sheet larger than the surface: only the part it can hold is decoded.
    Write("sheet.jpg", JpegBytes(Filled(800, 6000, Qt::green), 50));
    const LoadedPicture sheet = LoadSheetPicture(File("sheet.jpg"), QSize(640, 5120));
    EXPECT_EQ(sheet.picture.Image().size(), QSize(640, 5120));
    EXPECT_EQ(sheet.size, QSize(640, 5120));
    // A camera picture still makes its thumbnail.
    Write("camera.jpg", JpegBytes(Filled(4000, 3000, Qt::red), 50));
    EXPECT_EQ(LoadPictureFromFile(File("camera.jpg"), 80).picture.Image().size(), QSize(80, 60));
}

// A bitmap stored top row first (negative height), as many programs write them.
TEST_F(LoaderTest, ATopDownBitmapIsReadTheRightWayUp) {
    for (int bits : {8, 24}) {
        const int width = 4, height = 3, stride = (width * bits / 8 + 3) / 4 * 4;
        const int palette = bits == 8 ? 256 * 4 : 0, offset = 54 + palette;
        QByteArray file(offset + stride * height, '\0');
        auto put32 = [&](int at, int32_t v) { std::memcpy(file.data() + at, &v, 4); };
        file[0] = 'B', file[1] = 'M';
        put32(2, int32_t(file.size())), put32(10, offset), put32(14, 40), put32(18, width), put32(22, -height);
        file[26] = 1, file[28] = char(bits);
        if (bits == 8) {
            put32(54, 0x000000FF);     // index 0: blue (blue, green, red, 0)
            put32(54 + 4, 0x00FF0000); // index 1: red
        }
        // The first row in the file is the top: red; the others blue.
        for (int x = 0; x < width; ++x) {
            if (bits == 8) file[offset + x] = 1;
            else file[offset + x * 3 + 2] = char(0xFF);
            for (int y = 1; y < height; ++y) {
                if (bits == 24) file[offset + y * stride + x * 3] = char(0xFF);
            }
        }
        Write("topdown.bmp", file);
        const LoadedPicture loaded = LoadPictureFromFile(File("topdown.bmp"));
        ASSERT_FALSE(loaded.picture.IsEmpty()) << bits;
        EXPECT_EQ(loaded.picture.Image().size(), QSize(width, height));
        EXPECT_EQ(loaded.picture.Image().pixelColor(1, 0), QColor(255, 0, 0)) << bits;
        EXPECT_EQ(loaded.picture.Image().pixelColor(1, 2), QColor(0, 0, 255)) << bits;
    }
}

// A photo with an embedded colour profile is shown in its colours, not as if its
// numbers were sRGB: the thumbnail and the full picture alike.
TEST_F(LoaderTest, AnEmbeddedColourProfileIsHonoured) {
    for (QColorSpace::NamedColorSpace space : {QColorSpace::AdobeRgb, QColorSpace::ProPhotoRgb, QColorSpace::DisplayP3}) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(60, 150, 90));
        picture.setColorSpace(QColorSpace(space));
        ASSERT_TRUE(picture.save(QString::fromStdString(File("profile.jpg")), "JPEG", 100));
        const QColor expected = picture.convertedToColorSpace(QColorSpace::SRgb).pixelColor(32, 24);
        ASSERT_NE(expected, QColor(60, 150, 90));
        for (int side : {0, 16}) {
            const QImage shown = LoadPictureFromFile(File("profile.jpg"), side).picture.Image();
            const QColor c = shown.pixelColor(shown.width() / 2, shown.height() / 2);
            EXPECT_NEAR(c.red(), expected.red(), 3) << int(space) << " " << side;
            EXPECT_NEAR(c.green(), expected.green(), 3) << int(space) << " " << side;
            EXPECT_NEAR(c.blue(), expected.blue(), 3) << int(space) << " " << side;
        }
    }
}

// A BMP file as the tests need it: a header of `headerSize` bytes (12: OS/2, 40 and
// more: Windows) with its fields, masks, a colour table, and the bits.
struct BmpFixture {
    int headerSize = 40, width = 2, height = 2, bits = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> masks;    // after a 40-byte header, or inside a longer one
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    QByteArray data;
    QByteArray profile;             // a V5 header's embedded colour profile, after the bits
    QByteArray Bytes() const {
        QByteArray header(headerSize, '\0');
        auto put32 = [](QByteArray& b, int at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
        auto put16 = [](QByteArray& b, int at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); };
        put32(header, 0, uint32_t(headerSize));
        if (headerSize == 12) {
            put16(header, 4, uint16_t(width)), put16(header, 6, uint16_t(height)), put16(header, 8, 1);
            put16(header, 10, uint16_t(bits));
        } else {
            put32(header, 4, uint32_t(width)), put32(header, 8, uint32_t(height)), put16(header, 12, 1);
            put16(header, 14, uint16_t(bits)), put32(header, 16, compression);
            if (headerSize >= 56)
                for (size_t i = 0; i < masks.size(); ++i) put32(header, 40 + 4 * int(i), masks[i]);
        }
        QByteArray extra;
        if (headerSize == 40)
            for (uint32_t m : masks) extra.append(reinterpret_cast<const char*>(&m), 4);
        for (uint32_t c : palette) {
            const char entry[4] = {char(c & 0xFF), char(c >> 8 & 0xFF), char(c >> 16 & 0xFF), 0};
            extra.append(entry, headerSize == 12 ? 3 : 4);
        }
        QByteArray file(14, '\0');
        file[0] = 'B', file[1] = 'M';
        const uint32_t offset = uint32_t(14 + header.size() + extra.size());
        QByteArray embedded = profile;
        if (headerSize >= 124 && embedded.isEmpty() && bits == 24 && masks.empty())
            embedded = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
        if (!embedded.isEmpty()) {
            put32(header, 56, 0x4D424544u); // "MBED"
            put32(header, 112, uint32_t(header.size() + extra.size() + data.size()));
            put32(header, 116, uint32_t(embedded.size()));
        }
        put32(file, 2, uint32_t(offset + data.size() + embedded.size())), put32(file, 10, offset);
        return file + header + extra + data + embedded;
    }
};

// Damaged and unusual BMP files: every pixel of the picture is one the file gives or a
// defined colour, the same at every read (Qt's reader showed memory decoded earlier
// where rows were missing), or the file is refused; masks are read as given.
TEST_F(LoaderTest, EveryPixelOfABmpIsTheFilesOrADefinedColour) {
    auto row = [](std::initializer_list<int> bytes) {
        QByteArray b;
        for (int v : bytes) b.append(char(v));
        return b;
    };
    QImage adobeColour(1, 1, QImage::Format_RGB32);
    adobeColour.fill(QColor(60, 150, 90));
    adobeColour.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const QColor adobe = adobeColour.convertedToColorSpace(QColorSpace::SRgb).pixelColor(0, 0);
    struct Case {
        const char* what;
        BmpFixture bmp;
        bool refused;
        QColor topLeft, bottomRight;
    } cases[] = {
        // RLE8, 2 x 2: the bottom row (first in the file) is red, then the data ends.
        {"run-length data that ends early", {40, 2, 2, 8, 1, {}, {0x000000, 0xFF0000}, row({2, 1})}, false,
         QColor(0, 0, 0), QColor(255, 0, 0)},
        {"a file cut short", {40, 2, 2, 24, 0, {}, {}, row({0, 0, 255, 0, 0, 255, 0, 0})}, true, {}, {}},
        {"an index past the colour table", {40, 2, 1, 8, 0, {}, {0x00FF00, 0x0000FF}, row({5, 1, 0, 0})}, false,
         QColor(0, 0, 0), QColor(0, 0, 255)},
        {"16 bits, 5-6-5 masks", {40, 1, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, {}, row({0x00, 0xF8, 0, 0})}, false,
         QColor(255, 0, 0), QColor(255, 0, 0)},
        {"32 bits, 10-10-10-2 masks in a V4 header",
         {108, 1, 1, 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}, {}, row({0x00, 0x02, 0xF0, 0xFF})}, false,
         QColor(255, 0, 128), QColor(255, 0, 128)},
        {"OS/2: a 12-byte header and 3-byte colours", {12, 2, 1, 8, 0, {}, {0x102030, 0xFFFF00}, row({1, 0, 0, 0})},
         false, QColor(255, 255, 0), QColor(16, 32, 48)},
        {"OS/2 Huffman compression", {64, 2, 1, 1, 3, {}, {0, 0xFFFFFF}, row({0, 0, 0, 0})}, true, {}, {}},
        {"a V5 header with an embedded Adobe RGB profile", {124, 1, 1, 24, 0, {}, {}, row({90, 150, 60, 0})}, false,
         adobe, adobe},
    };
    for (const Case& c : cases) {
        Write("case.bmp", c.bmp.Bytes());
        const LoadedPicture first = LoadPictureFromFile(File("case.bmp"));
        const LoadedPicture second = LoadPictureFromFile(File("case.bmp"));
        ASSERT_EQ(first.picture.IsEmpty(), c.refused) << c.what;
        if (c.refused) continue;
        const QImage image = first.picture.Image();
        EXPECT_EQ(image, second.picture.Image()) << c.what;
        EXPECT_EQ(image.pixelColor(0, 0), c.topLeft) << c.what;
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), c.bottomRight) << c.what;
    }
}

// A named pipe in the album folder is no picture: looking at it must not wait for a
// writer that never comes.
TEST_F(LoaderTest, ANamedPipeIsRefusedWithoutWaiting) {
    const std::string pipe = File("pipe.jpg");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    auto done = std::async(std::launch::async, [&] {
        return LoadPictureFromFile(pipe).error == PictureError::NotAFile && LoadPictureFromFile(pipe, 80).picture.IsEmpty() &&
               PictureFileSize(pipe).isEmpty();
    });
    const bool finished = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!finished) close(open(pipe.c_str(), O_WRONLY | O_NONBLOCK)); // let a blocked reader go
    ASSERT_TRUE(finished);
    EXPECT_TRUE(done.get());
}

// A decode prepared on a worker gives what the loader would give, and is not used once
// the file has changed.
TEST_F(LoaderTest, APreparedDecodeIsTheSameAndGoesStaleWithTheFile) {
    Write("a.jpg", JpegBytes(Filled(1600, 1200, Qt::red), 90));
    const LoadedPicture direct = LoadPictureToFit(File("a.jpg"), QSize(400, 300));
    PreparePictureToFit(File("a.jpg"), QSize(400, 300));
    WaitForDecodeWorkers();
    DecodeRequest request;
    request.fit = QSize(400, 300);
    EXPECT_TRUE(DecodeReady(File("a.jpg"), request));
    const LoadedPicture prepared = LoadPictureToFit(File("a.jpg"), QSize(400, 300));
    EXPECT_FALSE(DecodeReady(File("a.jpg"), request)); // used up
    EXPECT_EQ(prepared.picture.Image(), direct.picture.Image());
    EXPECT_EQ(prepared.size.width(), 1600);

    // Prepared, then the file is replaced by another picture: the new one is shown.
    PrepareThumbnail(File("a.jpg"), 80);
    WaitForDecodeWorkers();
    Write("a.jpg", JpegBytes(Filled(800, 800, Qt::blue), 90));
    const LoadedPicture fresh = LoadPictureFromFile(File("a.jpg"), 80);
    EXPECT_EQ(fresh.picture.Image().size(), QSize(80, 80));
    EXPECT_GT(fresh.picture.Image().pixelColor(40, 40).blue(), 200);

    // Cancelled preparations are not used.
    PrepareThumbnail(File("a.jpg"), 80);
    CancelPreparedPictures();
    EXPECT_FALSE(DecodeReady(File("a.jpg"), DecodeRequest{80, {}, {}}));
}

} // namespace
} // namespace gb
