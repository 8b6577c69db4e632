// The plug-ins shipped with the program, each on small pictures the test makes: stored
// turned with an orientation tag, they must arrive upright, at their size, with their
// preview where the format keeps one.
#include "TestPictures.h"
#include "plugins/GeneralPlugin.h"
#include "plugins/PluginBridge.h"
#include "plugins/sdk/Upright.h"

#include <QColorSpace>
#include <QImage>
#include <cmath>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace gb {
namespace {

using namespace testpictures;

std::string Shipped(const char* name) { return std::string(GB_BIN_DIR) + "/plugins/" + name + ".spi"; }

// The brightness (0 to 255) around the point at (fx, fy) of the picture's width and
// height, counted from its top-left corner.
int BrightnessAt(const PluginBitmap& b, double fx, double fy) {
    const int x = std::clamp(int(fx * b.Width()), 0, b.Width() - 1), y = std::clamp(int(fy * b.Height()), 0, b.Height() - 1);
    const int row = b.TopDown() ? y : b.Height() - 1 - y;
    const uint8_t* p = b.Bits() + size_t(row) * b.RowBytes() + size_t(x) * 3;
    return (p[0] + p[1] + p[2]) / 3;
}

// The corner picture arrived upright: its white square is top left, nothing else is.
void ExpectUpright(const PluginBitmap& b, const std::string& what) {
    EXPECT_EQ(b.Width(), 2 * b.Height()) << what;
    const int corner = BrightnessAt(b, 0.12, 0.25);
    for (auto [fx, fy] : {std::pair{0.88, 0.25}, {0.12, 0.75}, {0.88, 0.75}})
        EXPECT_GT(corner - BrightnessAt(b, fx, fy), 100) << what << " at " << fx << "," << fy;
}

struct FormatCase {
    const char* plugin;
    const char* file;
    std::function<bool(const std::string&)> write;
    int previewWidth; // 0: the file keeps no preview
};

class FormatPlugins : public ::testing::Test {
protected:
    void TearDown() override { LinkQuit(); }
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString();
};

TEST_F(FormatPlugins, EachReadsItsFormatUprightWithItsPreview) {
    const QImage picture = CornerPicture();
    const QImage preview = picture.scaled(32, 16);
    const FormatCase cases[] = {
        {"iWEBP", "turned.webp", [&](const std::string& p) { return WriteWebp(p, picture, 6); }, 0},
        {"iWEBP", "plain.webp", [&](const std::string& p) { return WriteWebp(p, picture, 1); }, 0},
        {"iTIFF", "turned.tif", [&](const std::string& p) { return WriteTiff(p, picture, 8, true); }, 32},
        {"iTIFF", "plain.TIFF", [&](const std::string& p) { return WriteTiff(p, picture, 1, false); }, 0},
        {"iHEIF", "turned.heic", [&](const std::string& p) { return WriteHeif(p, picture, 6, false, 32); }, 32},
        {"iHEIF", "turned.avif", [&](const std::string& p) { return WriteHeif(p, picture, 3, true, 0); }, 0},
        {"iRAW", "turned.dng", [&](const std::string& p) { return WriteDng(p, picture, 6, &preview); }, 32},
        {"iRAW", "upside down.DNG", [&](const std::string& p) { return WriteDng(p, picture, 3, &preview); }, 32},
        {"iRAW", "sensor.dng", [&](const std::string& p) { return WriteBayerDng(p, picture, preview); }, 32},
    };
    for (const FormatCase& c : cases) {
        const std::string path = folder + "/" + c.file, what = std::string(c.plugin) + " " + c.file;
        ASSERT_TRUE(c.write(path)) << what;
        LinkStart(Shipped(c.plugin));
        ASSERT_TRUE(IsSupportedFile(path)) << what;
        const SpiPictureInfo info = ReadPictureInfo(path);
        EXPECT_EQ(info.width, 64) << what;
        EXPECT_EQ(info.height, 32) << what;

        std::optional<PluginBitmap> full = DecodePluginPicture(path, false);
        ASSERT_TRUE(full) << what;
        EXPECT_EQ(full->Width(), 64) << what;
        ExpectUpright(*full, what + " (full)");

        std::optional<PluginBitmap> small = DecodePluginPicture(path, true);
        ASSERT_EQ(bool(small), c.previewWidth > 0) << what;
        if (small) {
            EXPECT_EQ(small->Width(), c.previewWidth) << what;
            ExpectUpright(*small, what + " (preview)");
            // Shown no larger than the preview, the preview is the picture; larger, the
            // full picture is made.
            EXPECT_EQ(DecodePluginPictureToFit(path, c.previewWidth, c.previewWidth / 2)->Width(), c.previewWidth);
            EXPECT_EQ(DecodePluginPictureToFit(path, c.previewWidth + 1, c.previewWidth / 2)->Width(), 64);
        }
        LinkQuit();
        // The size the slideshow lays the picture out by, asked of the registered plug-ins.
        Plugins.Entries = {{Shipped("iPNG"), "", false}, {Shipped(c.plugin), "", false}};
        EXPECT_EQ(PluginPictureSize(path), std::make_pair(64, 32)) << what;
        Plugins.Entries.clear();
    }
    EXPECT_EQ(PluginPictureSize(folder + "/turned.webp"), std::make_pair(0, 0)); // none registered
}

// Each plug-in says no to what is not its own: other formats, camera RAW files to the
// TIFF plug-in, and files whose bytes lie about their name give no picture.
TEST_F(FormatPlugins, RefuseOtherFilesAndBrokenOnes) {
    const QImage picture = CornerPicture();
    ASSERT_TRUE(WriteDng(folder + "/camera.dng", picture, 1, nullptr));
    ASSERT_TRUE(WriteTiff(folder + "/scan.tif", picture, 1, false));
    ASSERT_TRUE(picture.save(QString::fromStdString(folder + "/photo.png")));
    auto write = [&](const char* name, std::string_view bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    };
    using namespace std::string_view_literals;
    write("text.webp", "RIFF\x10\0\0\0WEBPVP8 broken data that is no picture"sv);
    write("text.heic", "not a picture at all, only words"sv);
    write("text.nef", "not a picture at all, only words"sv);
    write("text.tif", "II*\0not a picture at all, only words"sv);
    struct Refusal {
        const char* plugin;
        const char* file;
        bool supported; // what IsSupported may say from the head alone
    } refusals[] = {{"iTIFF", "camera.dng", false}, {"iRAW", "scan.tif", false},  {"iHEIF", "photo.png", false},
                    {"iWEBP", "photo.png", false},  {"iHEIF", "text.heic", false}, {"iWEBP", "text.webp", true},
                    {"iRAW", "text.nef", true},     {"iTIFF", "text.tif", true}};
    for (const Refusal& r : refusals) {
        const std::string path = folder + "/" + r.file;
        LinkStart(Shipped(r.plugin));
        EXPECT_EQ(IsSupportedFile(path), r.supported) << r.plugin << " " << r.file;
        // The program asks for a picture only after IsSupported said yes.
        if (r.supported) {
            EXPECT_FALSE(DecodePluginPicture(path, false)) << r.plugin << " " << r.file;
            EXPECT_FALSE(DecodePluginPicture(path, true)) << r.plugin << " " << r.file;
        }
        LinkQuit();
    }
}

// A 2 KB file (found by the fuzzer) whose thumbnail is an overlay on a 27762 x 28236
// canvas while it declares 32 x 20: libheif would allocate 2.3 GB for it.
TEST_F(FormatPlugins, HeifCanvasFarLargerThanDeclaredIsRefused) {
    const std::string path = GB_SOURCE_DIR "/tests/plugins/data/huge-canvas.heic";
    LinkStart(Shipped("iHEIF"));
    ASSERT_TRUE(IsSupportedFile(path));
    EXPECT_FALSE(DecodePluginPicture(path, true));
    EXPECT_TRUE(DecodePluginPicture(path, false)); // the primary picture itself is sound
}

// A HEIC file whose main brand is the general "mif1" (cameras write them): libheif says
// "maybe" from its head, and reads it.
TEST_F(FormatPlugins, HeifWithTheGeneralBrandIsRead) {
    const std::string path = folder + "/camera.heic";
    ASSERT_TRUE(WriteHeif(path, CornerPicture(), 1, false, 0));
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    char brand[4];
    file.seekg(8);
    file.read(brand, 4);
    ASSERT_EQ(std::string(brand, 4), "heic");
    file.seekp(8);
    file.write("mif1", 4);
    file.close();
    LinkStart(Shipped("iHEIF"));
    EXPECT_TRUE(IsSupportedFile(path));
    const std::optional<PluginBitmap> decoded = DecodePluginPicture(path, false);
    ASSERT_TRUE(decoded);
    ExpectUpright(*decoded, "mif1");
}

// 16-bit PNG files as the PNG specification reads them: without a gAMA chunk the samples
// are sRGB already (a plain scale to 8 bits, never treated as linear light); with one
// they are brought to the screen's gamma; an embedded colour profile is converted to
// sRGB; an interlaced file has every row where it belongs.
TEST_F(FormatPlugins, SixteenBitPngColoursAreThoseOfTheFile) {
    const int width = 8, height = 8;
    // Top half one colour, bottom half another, so that a row out of place shows.
    const uint16_t top[3] = {0x4000, 0x8000, 0xC000}, bottom[3] = {0xFFFF, 0x2000, 0x0000};
    std::vector<uint16_t> samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) samples.push_back(y < height / 2 ? top[c] : bottom[c]);
    auto scaled = [](uint16_t v) { return int((v * 255 + 32767) / 65535); };
    auto linear = [](uint16_t v) { return int(std::lround(255 * std::pow(v / 65535.0, 1 / 2.2))); };
    QImage adobeColour(1, 1, QImage::Format_RGB32);
    adobeColour.fill(QColor(scaled(top[0]), scaled(top[1]), scaled(top[2])));
    adobeColour.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const QColor adobeTop = adobeColour.convertedToColorSpace(QColorSpace::SRgb).pixelColor(0, 0);
    const std::string adobe = QColorSpace(QColorSpace::AdobeRgb).iccProfile().toStdString();
    struct Case {
        const char* what;
        bool interlaced;
        double gamma;
        std::string profile;
        QColor expected;
    } cases[] = {
        {"no gamma", false, 0, "", QColor(scaled(top[0]), scaled(top[1]), scaled(top[2]))},
        {"interlaced", true, 0, "", QColor(scaled(top[0]), scaled(top[1]), scaled(top[2]))},
        {"linear light (gAMA 1.0)", false, 1.0, "", QColor(linear(top[0]), linear(top[1]), linear(top[2]))},
        {"an Adobe RGB profile", true, 0, adobe, adobeTop},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/deep.png";
        ASSERT_TRUE(WritePng16(path, width, height, samples, c.interlaced, c.gamma, c.profile)) << c.what;
        LinkStart(Shipped("iPNG"));
        const std::optional<PluginBitmap> decoded = DecodePluginPicture(path, false);
        LinkQuit();
        ASSERT_TRUE(decoded) << c.what;
        for (int y : {0, height / 2 - 1}) {
            const int row = decoded->TopDown() ? y : decoded->Height() - 1 - y;
            const uint8_t* p = decoded->Bits() + size_t(row) * decoded->RowBytes() + 3;
            EXPECT_NEAR(p[2], c.expected.red(), 2) << c.what << " row " << y;
            EXPECT_NEAR(p[1], c.expected.green(), 2) << c.what << " row " << y;
            EXPECT_NEAR(p[0], c.expected.blue(), 2) << c.what << " row " << y;
        }
    }
}

// TIFF colours as the file means them: CIE L*a*b* pictures without the cast of a D50
// white shown as D65 (white is white, L* 50 is sRGB's middle grey), and an embedded
// colour profile converted to sRGB.
TEST_F(FormatPlugins, TiffColoursAreThoseOfTheFile) {
    QImage adobeColour(1, 1, QImage::Format_RGB32);
    adobeColour.fill(QColor(60, 150, 90));
    adobeColour.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const QColor adobe = adobeColour.convertedToColorSpace(QColorSpace::SRgb).pixelColor(0, 0);
    const int white[3] = {100, 0, 0}, grey[3] = {50, 0, 0}, green[3] = {60, 150, 90};
    struct Case {
        const char* what;
        const int* lab;
        std::string profile;
        QColor expected;
    } cases[] = {
        {"Lab white", white, "", QColor(255, 255, 255)},
        {"Lab middle grey", grey, "", QColor(119, 119, 119)},
        {"Adobe RGB profile", nullptr, QColorSpace(QColorSpace::AdobeRgb).iccProfile().toStdString(), adobe},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/colour.tif";
        ASSERT_TRUE(WriteTiffColour(path, 4, 4, c.lab, green, c.profile)) << c.what;
        LinkStart(Shipped("iTIFF"));
        const std::optional<PluginBitmap> decoded = DecodePluginPicture(path, false);
        LinkQuit();
        ASSERT_TRUE(decoded) << c.what;
        const uint8_t* p = decoded->Bits();
        EXPECT_NEAR(p[2], c.expected.red(), 3) << c.what;
        EXPECT_NEAR(p[1], c.expected.green(), 3) << c.what;
        EXPECT_NEAR(p[0], c.expected.blue(), 3) << c.what;
    }
}

// A phone's picture with an embedded Display P3 profile is shown in its colours: WebP
// and HEIC alike.
TEST_F(FormatPlugins, WebpAndHeicProfilesAreConvertedToSrgb) {
    QImage flat(32, 32, QImage::Format_RGB32);
    flat.fill(QColor(200, 60, 40));
    QImage tagged = flat;
    tagged.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QColor expected = tagged.convertedToColorSpace(QColorSpace::SRgb).pixelColor(0, 0);
    ASSERT_GT(std::abs(expected.red() - 200) + std::abs(expected.green() - 60), 10);
    const std::string profile = QColorSpace(QColorSpace::DisplayP3).iccProfile().toStdString();
    struct Case {
        const char* plugin;
        const char* file;
        std::function<bool(const std::string&)> write;
    } cases[] = {
        {"iWEBP", "phone.webp", [&](const std::string& p) { return WriteWebp(p, flat, 1, profile); }},
        {"iHEIF", "phone.heic", [&](const std::string& p) { return WriteHeif(p, flat, 1, false, 0, profile); }},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/" + c.file;
        ASSERT_TRUE(c.write(path)) << c.file;
        LinkStart(Shipped(c.plugin));
        const std::optional<PluginBitmap> decoded = DecodePluginPicture(path, false);
        LinkQuit();
        ASSERT_TRUE(decoded) << c.file;
        const uint8_t* p = decoded->Bits() + size_t(decoded->Height() / 2) * decoded->RowBytes() + 16 * 3;
        EXPECT_NEAR(p[2], expected.red(), 8) << c.file;
        EXPECT_NEAR(p[1], expected.green(), 8) << c.file;
        EXPECT_NEAR(p[0], expected.blue(), 8) << c.file;
    }
}

// The eight orientations turn a picture as the image library turns a camera's JPEG.
TEST(Upright, EightOrientationsMatchTheImageLibrary) {
    QImage stored(3, 2, QImage::Format_RGB888);
    const QRgb colours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    for (int i = 0; i < 6; ++i) stored.setPixel(i % 3, i / 3, colours[i]);
    const QTransform cw = QTransform().rotate(90);
    const QImage expected[9] = {stored,
                                stored,
                                stored.mirrored(true, false),
                                stored.transformed(QTransform().rotate(180)),
                                stored.mirrored(false, true),
                                stored.transformed(cw).mirrored(true, false),
                                stored.transformed(cw),
                                stored.transformed(cw).mirrored(false, true),
                                stored.transformed(QTransform().rotate(-90))};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        void* info = nullptr;
        void* bits = nullptr;
        ASSERT_TRUE(spi::DeliverUpright(stored.constBits(), 3, 2, stored.bytesPerLine(), spi::Layout::Rgb, orientation,
                                        &info, &bits));
        std::optional<PluginBitmap> b = PluginBitmap::Adopt(info, bits);
        ASSERT_TRUE(b);
        ASSERT_EQ(b->Width(), expected[orientation].width()) << orientation;
        for (int y = 0; y < b->Height(); ++y)
            for (int x = 0; x < b->Width(); ++x) {
                const uint8_t* p = b->Bits() + size_t(b->Height() - 1 - y) * b->RowBytes() + size_t(x) * 3;
                EXPECT_EQ(QRgb(p[2] << 16 | p[1] << 8 | p[0]), expected[orientation].pixel(x, y) & 0xFFFFFF)
                    << "orientation " << orientation << " at " << x << "," << y;
            }
    }
}

TEST(Upright, ExifOrientationInEitherByteOrderAndBrokenBlocks) {
    const unsigned char little[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                                    0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0};
    const unsigned char big[] = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 8, 0, 0};
    EXPECT_EQ(spi::ExifOrientation(little, sizeof little), 6);
    EXPECT_EQ(spi::ExifOrientation(big, sizeof big), 8);
    EXPECT_EQ(spi::ExifOrientation(little, sizeof little - 6), 1); // the entry is cut off
    const unsigned char farAway[] = {'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_EQ(spi::ExifOrientation(farAway, sizeof farAway), 1);
    EXPECT_EQ(spi::ExifOrientation(nullptr, 0), 1);
}

} // namespace
} // namespace gb
