// The theater window on real pictures: captions, the display rectangle in both
// presentations, clearing between pictures, backgrounds, the live filter, the mouse
// pointer, the keys and the placement it leaves in the settings.
#include "SlideshowFakes.h"
#include "slideshow/FormTheater.h"
#include "tests/engine/Timeline.h"

#include "engine/EffectNumber.h"
#include "platform/Desktop.h"
#include "platform/KeyState.h"
#include "tests/platform/metafile/MetafileWriter.h"
#include "platform/ProgramState.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QGuiApplication>
#include <QTest>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace gb {
namespace {

constexpr QRgb kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

// A two-colour GIF whose colour 1 is transparent: `opaque` tells which pixels take
// colour 0. The pixels are coded two at a time between clear codes, so that every
// code stays three bits wide.
std::string TransparentGif(int width, int height, QRgb colour, const std::function<bool(int, int)>& opaque) {
    std::string gif = "GIF89a";
    // Writes a 16-bit value low byte first, which is how GIF stores every size and position.
    auto u16 = [&](int v) { gif += char(v & 0xFF), gif += char(v >> 8); };
    u16(width), u16(height);
    gif += char(0x80), gif += char(0), gif += char(0); // a global table of two colours
    gif += char(qRed(colour)), gif += char(qGreen(colour)), gif += char(qBlue(colour));
    gif += std::string(3, '\0');
    gif += "\x21\xF9\x04\x01"; // graphic control: colour 1 is transparent
    gif += std::string("\0\0\x01\0", 4);
    // Image descriptor: the ',' separator, origin 0,0, the full size and a zero flags byte, so the
    // global table is used.
    gif += ',', u16(0), u16(0), u16(width), u16(height), gif += char(0);
    std::string data;
    uint32_t bits = 0;
    int count = 0;
    // Packs one 3-bit code into the stream least significant bit first, and emits each byte as
    // soon as eight bits are waiting.
    auto put = [&](int code) {
        bits |= uint32_t(code) << count, count += 3;
        while (count >= 8) data += char(bits & 0xFF), bits >>= 8, count -= 8;
    };
    constexpr int kClear = 4, kEnd = 5;
    // Pixels run row by row, so x is i % width and y is i / width; a 40 by 20 picture gives 800
    // pixel codes and 400 clear codes.
    for (int i = 0; i < width * height; ++i) {
        if (i % 2 == 0) put(kClear);
        put(opaque(i % width, i / width) ? 0 : 1);
    }
    put(kEnd);
    // Flushes the last partial byte, with its unused high bits left zero.
    if (count) data += char(bits & 0xFF);
    gif += char(2); // the smallest code size
    // The code stream goes out in sub-blocks of at most 255 bytes, each preceded by its length:
    // the 40 by 20 GIF below makes 1201 codes, or 3603 bits, so 451 bytes, sent as 255 and then
    // 196.
    for (size_t at = 0; at < data.size(); at += 255) {
        const std::string block = data.substr(at, 255);
        gif += char(block.size()) + block;
    }
    // A zero-length sub-block ends the image data, and ';' ends the file.
    gif += std::string("\0;", 2);
    return gif;
}

// Each test builds an album in a temporary folder and shows its pictures in a theater window whose
// parent is main. main must be declared before theater, so that it exists when theater takes it as
// parent and is destroyed after theater.
class FormTheaterTest : public ::testing::Test {
protected:
    ScopedProgramState state_;
    void SetUp() override {
        // MakeAlbum(0) resets Album, Extra and AppSettings to an empty album, and the folder is
        // then pointed at the temporary directory so that the files saved below are the ones
        // loaded.
        test::MakeAlbum(0);
        Album.Folder = dir.path().toStdString();
        main.resize(320, 60);
        main.show();
    }
    // Adds a gallery with a picture file of one colour (BMP, so colours stay exact).
    void AddPicture(const std::string& name, int width, int height, QRgb colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        image.save(dir.filePath(QString::fromStdString(name)), "BMP");
        AddGallery(name);
    }
    void AddGallery(const std::string& name) {
        GalleryInfo gallery;
        gallery.FileName = name;
        // The title is the name up to its first dot, so "港.bmp" is titled "港"; a name with no dot
        // keeps its whole text.
        gallery.Title = name.substr(0, name.find('.'));
        Album.Galleries.push_back(gallery);
        // GalleryCount is kept equal to the vector's size. Galleries are numbered from 1, so the
        // first one added is index 1.
        Album.GalleryCount = int16_t(Album.Galleries.size());
    }
    // Chooses a gallery by its 1-based index and reports whether StartCinema managed to show it.
    bool Show(int index) {
        Album.CurrentGallery = int16_t(index);
        return theater.StartCinema();
    }
    QRgb Shown(int x, int y) const { return theater.Screen().ScreenImage().pixel(x, y); }

    QTemporaryDir dir;
    ScopedVirtualClock clock;
    QWidget main;
    FormTheater theater{&main};
};

TEST_F(FormTheaterTest, TheCaptionIsTheAlbumTitleAndThePictureTitle) {
    AddPicture("港.bmp", 8, 6, kRed);
    struct Case {
        const char* albumTitle;
        const char* caption;
    } cases[] = {{"旅行", "旅行 港"}, {"", "港"}, {"   ", "港"}, {" 旅 ", " 旅  港"}};
    for (const Case& c : cases) {
        Album.Title = c.albumTitle;
        ASSERT_TRUE(Show(1));
        EXPECT_EQ(theater.CaptionText(), c.caption);
        EXPECT_EQ(theater.windowTitle().toStdString(), c.caption);
    }
}

TEST_F(FormTheaterTest, WindowedModeSizesTheWindowToThePictureAtTheAlbumZoom) {
    AddPicture("a.bmp", 80, 60, kRed);
    struct Case {
        int16_t zoom;
        QSize size;
    } cases[] = {{100, {80, 60}}, {50, {40, 30}}, {150, {120, 90}}, {0, {8, 6}}, {-20, {8, 6}}};
    for (const Case& c : cases) {
        Album.Zoom = c.zoom;
        ASSERT_TRUE(Show(1));
        EXPECT_EQ(theater.DisplayRect(), QRect(QPoint(0, 0), c.size)) << c.zoom;
        EXPECT_EQ(theater.size(), c.size) << c.zoom;
        EXPECT_EQ(theater.PictureTheater().Width(), c.size.width());
        // A red far corner shows that both the buffer and the scaled picture cover the whole
        // zoomed size.
        EXPECT_EQ(Shown(c.size.width() - 1, c.size.height() - 1), kRed);
    }
    EXPECT_EQ(Album.Gallery(1).Width, 80);
    EXPECT_EQ(Album.Gallery(1).Height, 60);
}

// Today's camera pictures are larger than any screen: at the album's zoom of 100 % such
// a picture is shown whole, scaled to fit the work area with its proportions, in a
// window whose frame stays on the screen. The zoom itself is kept.
TEST_F(FormTheaterTest, APictureLargerThanTheScreenIsShownWholeScaledToFit) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The picture is twice the work area, with 200 extra rows so that its proportions differ from
    // the screen's and the aspect check below means something.
    QImage image(work.width() * 2, work.height() * 2 + 200, QImage::Format_RGB32);
    image.fill(kBlue);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) image.setPixel(x, y, kRed);
    image.save(dir.filePath("large.bmp"), "BMP");
    AddGallery("large.bmp");
    AddPicture("small.bmp", 40, 30, kRed);
    Album.Zoom = 100;
    theater.show();

    ASSERT_TRUE(Show(1));
    const QRect display = theater.DisplayRect();
    EXPECT_LE(display.height(), work.height());
    EXPECT_LE(display.width(), work.width());
    EXPECT_NEAR(double(display.width()) / display.height(), double(image.width()) / image.height(), 0.01);
    EXPECT_TRUE(work.contains(theater.frameGeometry()));
    EXPECT_EQ(theater.size(), display.size());
    EXPECT_EQ(Album.Zoom, 100);
    // The whole picture: its red corner top left, blue to the far corner.
    EXPECT_EQ(Shown(2, 2), kRed);
    EXPECT_EQ(Shown(theater.width() - 1, theater.height() - 1), kBlue);
    EXPECT_LE(theater.PictureTheater().Width(), theater.width());

    // A small picture after it gets its own size again, buffer and all.
    ASSERT_TRUE(Show(2));
    EXPECT_EQ(theater.size(), QSize(40, 30));
    EXPECT_EQ(theater.PictureTheater().Width(), 40);
    EXPECT_EQ(Shown(39, 29), kRed);
}

TEST_F(FormTheaterTest, AnotherPictureOfTheSameSizeIsWipedInOverThePreviousOne) {
    AddPicture("red.bmp", 60, 40, kRed);
    AddPicture("blue.bmp", 60, 40, kBlue);
    AddPicture("wide.bmp", 90, 40, kBlue);
    Album.Effect = EffectWipeHorizontal;
    ASSERT_TRUE(Show(1));

    // The onSleep hook runs at each pause of the wipe. Only the first pause is recorded, which
    // shows what the right edge held before the wipe reached it.
    Timeline timeline;
    QRgb rightEdge = 0;
    timeline.onSleep = [&] {
        if (!rightEdge) rightEdge = Shown(59, 20);
    };
    ASSERT_TRUE(Show(2));
    EXPECT_EQ(rightEdge, kRed); // not cleared: the old picture is still there
    EXPECT_EQ(Shown(59, 20), kBlue);

    // Reset so that the first pause of the next wipe is captured again.
    rightEdge = 0;
    ASSERT_TRUE(Show(3));
    EXPECT_EQ(rightEdge, kBlack); // a new size: cleared first
    EXPECT_EQ(Shown(89, 20), kBlue);
}

TEST_F(FormTheaterTest, AMetafileShowsOnWhiteABitmapsTransparentPartsOnBlack) {
    // One inch by half an inch, its left half a red rectangle.
    test::WmfWriter wmf;
    // The window is 1440 units across and 720 down, and Bytes is given 1440 units to the inch,
    // which makes the drawing one inch by half an inch.
    wmf.SetWindowOrg(0, 0).SetWindowExt(1440, 720);
    wmf.CreateBrush(0, QColor(255, 0, 0)).SelectObject(0).CreatePen(5, 0, QColor(0, 0, 0)).SelectObject(1);
    wmf.Rectangle(0, 0, 720, 720);
    std::vector<uint8_t> bytes = wmf.Bytes(true, QRect(0, 0, 1440, 720), 1440);
    std::ofstream(dir.filePath("drawing.wmf").toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    AddGallery("drawing.wmf");

    std::ofstream(dir.filePath("holey.gif").toStdString(), std::ios::binary)
        << TransparentGif(40, 20, qRgb(0, 200, 0), [](int x, int) { return x < 20; });
    AddGallery("holey.gif");

    ASSERT_TRUE(Show(1));
    EXPECT_EQ(Shown(10, 20), kRed);
    // A point in the right half, outside the red rectangle, shows the white behind the metafile.
    EXPECT_EQ(Shown(80, 20), kWhite);
    ASSERT_TRUE(Show(2));
    EXPECT_EQ(Shown(5, 10), qRgb(0, 200, 0));
    EXPECT_EQ(Shown(30, 10), kBlack);
}

TEST_F(FormTheaterTest, TheaterModeFitsThePictureToTheScreenOnBlack) {
    AddPicture("tall.bmp", 30, 60, kBlue);
    // Theater mode is set before ShowCinema, and the window then comes up maximised and frameless.
    theater.CinemaTheaterMode(true);
    theater.ShowCinema();
    ASSERT_TRUE(Show(1));
    EXPECT_TRUE(theater.isMaximized());
    EXPECT_TRUE(theater.windowFlags() & Qt::FramelessWindowHint);
    const QSize client = theater.size();
    const QRect display = theater.DisplayRect();
    EXPECT_EQ(display.height(), client.height());
    // A 30 by 60 picture is half as wide as it is tall, so fitting it to the client height gives a
    // width of half that height.
    EXPECT_EQ(display.width(), client.height() / 2);
    // The picture is centred: with a 1000-pixel client and a 300-pixel display, the left edge is
    // at 350.
    EXPECT_EQ(display.left(), (client.width() - display.width()) / 2);
    EXPECT_EQ(Shown(display.center().x(), display.center().y()), kBlue);
    EXPECT_EQ(Shown(0, 0), kBlack);

    // After leaving theater mode, the next show returns to a normal window at the picture's own 30
    // by 60.
    theater.CinemaTheaterMode(false);
    ASSERT_TRUE(Show(1));
    EXPECT_FALSE(theater.isMaximized());
    EXPECT_EQ(theater.size(), QSize(30, 60));
}

TEST_F(FormTheaterTest, TheLiveFilterChangesThePictureBeforeItIsShown) {
    AddPicture("white.bmp", 10, 10, kWhite);
    struct Case {
        int16_t filter;
        std::vector<double> random;
        QRgb shown;
    } cases[] = {
        {EffectSepia, {}, qRgb(255, 230, 178)},
        {EffectMonotone, {}, kWhite},
        {EffectRandom, {0.4}, qRgb(255, 230, 178)}, // 12 + int(0.4 x 3) = 13
        {0, {}, kWhite},
    };
    for (const Case& c : cases) {
        Extra.LiveFilter = c.filter;
        // ListedRandom is the random source for this case only. An empty list is replaced by {0.0}
        // because Next takes its index modulo the list's size. The 0.4 of the random case gives
        // the same colour as the sepia case.
        test::ListedRandom random(c.random.empty() ? std::vector<double>{0.0} : c.random);
        ASSERT_TRUE(Show(1));
        EXPECT_EQ(Shown(5, 5), c.shown) << c.filter;
    }
}

TEST_F(FormTheaterTest, AMissingPictureOrGalleryCannotBeShown) {
    AddPicture("a.bmp", 8, 6, kRed);
    AddGallery("missing.jpg");
    // Gallery 2 names a file that does not exist, and 0 and 3 lie outside the two galleries; after
    // these failures, gallery 1 still shows.
    EXPECT_FALSE(Show(2));
    EXPECT_FALSE(Show(0));
    EXPECT_FALSE(Show(3));
    EXPECT_TRUE(Show(1));
}

TEST_F(FormTheaterTest, ThePointerHidesInTheaterModeWhileTheMainWindowIsHidden) {
    theater.CinemaTheaterMode(true);
    theater.ShowCinema();
    EXPECT_EQ(theater.cursor().shape(), Qt::ArrowCursor);
    main.hide();
    // ApplyMousePointer is called after each change so that the pointer is worked out again.
    theater.ApplyMousePointer();
    EXPECT_EQ(theater.cursor().shape(), Qt::BitmapCursor);
    theater.PencilMode = true;
    // Pencil mode brings the arrow back even while the main window is hidden.
    theater.ApplyMousePointer();
    EXPECT_EQ(theater.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FormTheaterTest, TheContextMenuFollowsTheModeAndThePencil) {
    TheaterMenu& menu = theater.ContextMenu();
    struct Case {
        TheaterMenu::State state;
        bool controller, title, sizeAndColour;
    } cases[] = {
        {{false, true, false, false, 0, 0}, false, false, false},
        {{true, true, true, false, 0, 0}, true, true, false},
        {{true, false, false, true, 2, 4}, true, true, true},
    };
    // Update applies a whole state at once. The controller and title items follow its MainVisible
    // and ShowTitle flags, and the pencil size and colour items are checked from its numbers.
    for (const Case& c : cases) {
        menu.Update(c.state);
        EXPECT_EQ(menu.Menus(TheaterMenu::ItemController)->isEnabled(), c.controller);
        EXPECT_EQ(menu.Menus(TheaterMenu::ItemController)->isChecked(), c.state.MainVisible);
        EXPECT_EQ(menu.Menus(TheaterMenu::ItemTitle)->isVisible(), c.title);
        EXPECT_EQ(menu.Menus(TheaterMenu::ItemTitle)->isChecked(), c.state.ShowTitle);
        EXPECT_EQ(menu.Menus(TheaterMenu::ItemSize)->isEnabled(), c.sizeAndColour);
        EXPECT_EQ(menu.Menus(TheaterMenu::ItemEraseAll)->isEnabled(), c.sizeAndColour);
        for (int i = 0; i < TheaterMenu::kPencilSizes; ++i)
            EXPECT_EQ(menu.PencilSizes(i)->isChecked(), i == c.state.PencilSize);
        EXPECT_EQ(menu.PencilColors(4)->isChecked(), c.state.PencilColor == 4);
    }
}

TEST_F(FormTheaterTest, ThePencilDrawsOnTheScreenUntilErased) {
    AddPicture("black.bmp", 60, 40, kBlack);
    ASSERT_TRUE(Show(1));
    // Triggering the menu items, as a user would, turns on pencil mode and stores the colour and
    // size in Extra.
    theater.ContextMenu().Menus(TheaterMenu::ItemPencilMode)->trigger();
    ASSERT_TRUE(theater.PencilMode);
    theater.ContextMenu().PencilColors(3)->trigger(); // red
    theater.ContextMenu().PencilSizes(3)->trigger();  // one pixel
    EXPECT_EQ(Extra.PencilColor, 3);
    EXPECT_EQ(Extra.PencilSize, 3);

    QTest::mousePress(&theater, Qt::LeftButton, {}, QPoint(10, 10));
    // The move is built by hand so that it carries the held left button, which drags the pencil
    // from 10,10 to 30,10.
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 10), theater.mapToGlobal(QPointF(30, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&theater, &move);
    QTest::mouseRelease(&theater, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(Shown(10, 10), qRgb(255, 0, 128));
    EXPECT_EQ(Shown(20, 10), qRgb(255, 0, 128));
    // The stroke is only on the shown image; the persistent image still holds the picture.
    EXPECT_EQ(theater.Screen().PersistentImage().pixel(20, 10), kBlack);

    theater.ContextMenu().Menus(TheaterMenu::ItemEraseAll)->trigger();
    // Erase All brings back the persistent picture from under the stroke.
    EXPECT_EQ(Shown(20, 10), kBlack);
}

TEST_F(FormTheaterTest, KeysGoToTheMainWindow) {
    std::vector<std::pair<int, int>> keys;
    theater.Events.KeyDown = [&](int key, int shift) { keys.emplace_back(key, shift); };
    QTest::keyClick(&theater, Qt::Key_Return);
    QTest::keyClick(&theater, Qt::Key_PageDown, Qt::ShiftModifier);
    // Shift+PageDown arrives as two presses, the Shift key itself and then PageDown, both with the
    // shift flag set to 1.
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{VK_RETURN, 0}, {VK_SHIFT, 1}, {VK_NEXT, 1}}));
}

TEST(FormTheaterPlacement, ThePlacementIsWrittenAtUnloadAndRestoredOnlyWhenSuspending) {
    ScopedProgramState state;
    QWidget main;
    // This stored placement must not be applied by the first theater, because Suspending is off.
    AppSettings.TheaterPlacement = {0, 1500, 3000, 0, 0};
    {
        FormTheater theater(&main);
        EXPECT_NE(theater.pos(), QPoint(100, 200)); // not restored without Suspending
        theater.move(40, 50);
        // Unload writes the window's position into the settings in twips, so 40 pixels become 40
        // times TwipsPerPixelX().
        theater.Unload();
    }
    EXPECT_EQ(AppSettings.TheaterPlacement.State, PlacementNormal);
    EXPECT_EQ(AppSettings.TheaterPlacement.Left, 40 * TwipsPerPixelX());
    EXPECT_EQ(AppSettings.TheaterPlacement.Top, 50 * TwipsPerPixelY());

    // With Suspending set, a new theater takes back the position that the last Unload stored.
    AppSettings.Suspending = true;
    {
        FormTheater theater(&main);
        EXPECT_EQ(theater.pos(), QPoint(40, 50));
        // This theater is destroyed in theater mode without an Unload call here, and the stored
        // state then reads maximised.
        theater.CinemaTheaterMode(true);
    }
    EXPECT_EQ(AppSettings.TheaterPlacement.State, PlacementMaximised);
}

} // namespace
} // namespace gb
