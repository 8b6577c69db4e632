// The slideshow controller driven directly: modes, the order of pictures, shuffle and
// repeat, navigation, the jog keys, the slider, the music and the error report.
#include "SlideshowFakes.h"
#include "slideshow/ClassSlideshow.h"

#include "platform/Clock.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "shell/CompanionLibraries.h"
#include "slideshow/DisplayGeometry.h"
#include "platform/ProgramState.h"

#include <gtest/gtest.h>

namespace gb {
namespace {

using test::FakeCinema;
using test::FakeControls;
using test::MakeAlbum;
using test::MediaLog;

class ClassSlideshowTest : public ::testing::Test {
protected:
    // Declared first, so the program state it scopes is in place before the other members are
    // built and outlives them.
    ScopedProgramState state_;
    // Each test starts with five pictures, a slider maximum to match, and media errors set to
    // MediaErrorSilent.
    void SetUp() override {
        media.Exception = MediaErrorSilent;
        MakeAlbum(5);
        controls.maximum = 5;
    }
    // Calls the timer handler directly; each call stands for one interval passing.
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i) show.TimerSlideshow_Timer();
    }

    ScopedVirtualClock clock; // nothing here may sleep for real
    FakeControls controls;
    FakeCinema cinema;
    ClassMultimedia media;
    MediaLog music;
    // Declared after the fakes and the media it is given, because members are constructed in
    // declaration order.
    ClassSlideshow show{controls, cinema, media};
};

TEST_F(ClassSlideshowTest, PlayShowsTheTheaterStartsTheTimerAndTheMusic) {
    QTemporaryDir dir;
    Album.Folder = dir.path().toStdString();
    // The temporary QFile creates an empty file and closes it at the end of the statement;
    // MusicPath gives a path only for a music file that exists.
    QFile(dir.filePath("夜.mid")).open(QIODevice::WriteOnly);
    Album.Music = "夜.mid";
    // An interval of 4 seconds becomes the 4000 ms timer checked below.
    Album.Interval = 4;
    show.ToolBarJog_ItemClick(JogPlay);

    EXPECT_EQ(show.State.Mode, ShowPlay);
    EXPECT_EQ(cinema.calls, (std::vector<std::string>{"show", "start 1"}));
    EXPECT_EQ(controls.pressed, std::set<int32_t>{JogPlay});
    EXPECT_EQ(controls.timer, std::make_pair(4000u, true));
    EXPECT_EQ(controls.selection, std::make_pair(1, 1));
    EXPECT_EQ(controls.status, "Ready");
    // A MIDI file opens as MPEG media on this NT-family platform.
    EXPECT_EQ(music.Take(), (std::vector<std::string>{"OPEN \"" + Album.Folder + "/夜.mid\" TYPE MPEGVIDEO ALIAS Song",
                                                      "PLAY Song"}));
}

TEST_F(ClassSlideshowTest, PlayingAgainReshowsOnlyAChangedPictureAndRestartsFinishedMusic) {
    show.Slideshow(ShowPlay);
    cinema.calls.clear();
    music.Take();

    music.mode = "playing";
    // The picture is the same and the music is still playing, so nothing is reshown or sent to the
    // media.
    show.Slideshow(ShowPlay);
    EXPECT_TRUE(cinema.calls.empty());
    EXPECT_TRUE(music.Take().empty());

    music.mode = "stopped";
    // The picture changed to 3 while the music had stopped, so only picture 3 is started, and the
    // song is rewound to 0 and played.
    Album.CurrentGallery = 3;
    show.Slideshow(ShowPlay);
    EXPECT_EQ(cinema.calls, std::vector<std::string>{"start 3"});
    EXPECT_EQ(music.Take(), (std::vector<std::string>{"SEEK Song TO 0", "PLAY Song"}));
}

TEST_F(ClassSlideshowTest, PausingPausesTheMusicAndPlayingResumesIt) {
    show.Slideshow(ShowPlay);
    music.Take();
    music.mode = "playing";
    show.Slideshow(ShowPause);
    EXPECT_EQ(music.Take(), std::vector<std::string>{"PAUSE Song"});
    EXPECT_EQ(controls.timer, std::make_pair(0u, false));
    EXPECT_EQ(controls.pressed, std::set<int32_t>{JogPause});

    music.mode = "paused";
    show.Slideshow(ShowPlay);
    EXPECT_EQ(music.Take(), std::vector<std::string>{"RESUME Song"});
}

TEST_F(ClassSlideshowTest, TheTimerGoesInOrderAndPausesOnTheLastPictureWithoutRepeat) {
    show.Slideshow(ShowPlay);
    Tick(4);
    EXPECT_EQ(cinema.shown, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(show.State.Mode, ShowPlay);

    // A fifth tick on the last picture with Repeat off pauses instead of moving on, and stops the
    // timer.
    Tick();
    EXPECT_EQ(Album.CurrentGallery, 5);
    EXPECT_EQ(show.State.Mode, ShowPause);
    EXPECT_EQ(controls.pressed, std::set<int32_t>{JogPause});
    EXPECT_EQ(controls.timer, std::make_pair(0u, false));
    EXPECT_EQ(cinema.shown.back(), 5);
}

TEST_F(ClassSlideshowTest, WithRepeatTheShowStartsAgainAtTheFirstPicture) {
    AppSettings.Repeat = 1;
    Album.CurrentGallery = 4;
    show.Slideshow(ShowPlay);
    // From picture 4, play shows 4; the ticks then show 5, wrap to 1, and show 2.
    Tick(3);
    EXPECT_EQ(cinema.shown, (std::vector<int>{4, 5, 1, 2}));
    EXPECT_EQ(show.State.Mode, ShowPlay);
}

TEST_F(ClassSlideshowTest, ShuffleDrawsUntilThePictureDiffersFromTheOneShown) {
    AppSettings.Random = 1;
    Album.CurrentGallery = 3;
    show.Slideshow(ShowPlay);
    // 0.5 x 5 gives picture 3 again, so it is drawn once more: 0.99 gives 5.
    test::ListedRandom random({0.5, 0.99, 0.0});
    Tick();
    EXPECT_EQ(Album.CurrentGallery, 5);
    // The value 0.0 gives 0 x 5 + 1 = picture 1, which differs from 5 and is taken at the first
    // draw.
    Tick();
    EXPECT_EQ(Album.CurrentGallery, 1);
}

TEST_F(ClassSlideshowTest, ShuffleWithTwoPicturesAlternates) {
    MakeAlbum(2);
    controls.maximum = 2;
    AppSettings.Random = 1;
    Randomize(7);
    show.Slideshow(ShowPlay);
    // Play shows one picture and each of the 12 ticks shows one more, 13 in all; with only two
    // pictures, a draw that differs must be the other one.
    Tick(12);
    for (size_t i = 1; i < cinema.shown.size(); ++i) EXPECT_NE(cinema.shown[i], cinema.shown[i - 1]) << i;
    EXPECT_EQ(cinema.shown.size(), 13u);
}

TEST_F(ClassSlideshowTest, ShuffleWithARandomSourceStuckOnThePictureShownTakesTheNext) {
    AppSettings.Random = 1;
    Album.CurrentGallery = 3;
    // The value 0.5 picks picture 3, the one already shown, so the controller falls back to the
    // next in order, picture 4.
    test::ListedRandom stuck({0.5});
    show.Slideshow(ShowPlay);
    Tick();
    EXPECT_EQ(Album.CurrentGallery, 4);
}

// While a picture is on show the one most likely next is prepared: the next in order,
// the first again with repeat, the previous after a step back, the one the next shuffle
// will draw; a stop drops it.
TEST_F(ClassSlideshowTest, ThePictureMostLikelyNextIsPreparedWhileOneIsShown) {
    // -1 means nothing has been prepared yet; 0 is what the controller prepares when no picture
    // follows, or when a stop drops the prepared one.
    auto lastPrepared = [&] { return cinema.prepared.empty() ? -1 : cinema.prepared.back(); };
    show.Slideshow(ShowPlay);
    EXPECT_EQ(lastPrepared(), 2);
    Tick();
    EXPECT_EQ(cinema.shown.back(), 2);
    EXPECT_EQ(lastPrepared(), 3);

    show.Slideshow(ShowLast); // paused on 5: nothing follows without repeat
    EXPECT_EQ(lastPrepared(), 0);
    // Stepping back from picture 5 shows 4 and prepares the previous one, 3.
    show.Slideshow(ShowPrevious);
    EXPECT_EQ(lastPrepared(), 3);

    AppSettings.Repeat = 1;
    show.Slideshow(ShowLast);
    show.Slideshow(ShowPlay);
    // With Repeat on, picture 5 is followed by the first picture.
    EXPECT_EQ(lastPrepared(), 1);
    Tick();
    EXPECT_EQ(cinema.shown.back(), 1);

    AppSettings.Random = 1;
    {
        // A test's own random source cannot be looked ahead in: nothing is prepared.
        test::ListedRandom random({0.1, 0.9});
        Tick();
        EXPECT_EQ(lastPrepared(), 0);
    }
    // Randomize seeds the controller's own random source, which can be looked ahead in; pausing
    // and then playing prepares a picture again from it.
    Randomize(11);
    show.Slideshow(ShowPause);
    show.Slideshow(ShowPlay);
    // Each tick must show exactly the picture prepared before it, twelve times over.
    for (int i = 0; i < 12; ++i) {
        const int expected = lastPrepared();
        ASSERT_GE(expected, 1);
        Tick();
        EXPECT_EQ(cinema.shown.back(), expected) << i;
    }
    show.Slideshow(ShowStop);
    EXPECT_EQ(lastPrepared(), 0);
}

TEST_F(ClassSlideshowTest, NavigationClampsAtTheEndsAndShowsPaused) {
    struct Case {
        int start;
        ShowMode mode;
        int current;
        bool shown;
    } cases[] = {
        {3, ShowFirst, 1, true},    {3, ShowPrevious, 2, true}, {1, ShowPrevious, 1, false},
        {3, ShowNext, 4, true},     {5, ShowNext, 5, false},    {3, ShowLast, 5, true},
    };
    for (const Case& c : cases) {
        Album.CurrentGallery = int16_t(c.start);
        // The state and the cinema are reset so each case starts with no mode and no shows
        // recorded.
        show.State = ControlState();
        cinema = FakeCinema();
        show.Slideshow(c.mode);
        EXPECT_EQ(Album.CurrentGallery, c.current) << c.start << " mode " << c.mode;
        EXPECT_EQ(!cinema.shown.empty(), c.shown) << c.start << " mode " << c.mode;
        // A move shows the new picture paused; a move clamped at an end shows nothing and leaves
        // the mode at ShowNone.
        EXPECT_EQ(show.State.Mode, c.shown ? ShowPause : ShowNone);
    }
}

TEST_F(ClassSlideshowTest, JogKeysAndButtonsChooseTheirModes) {
    struct Case {
        int key;
        int32_t button;
        int current; // from picture 3
        ShowMode mode;
    } cases[] = {
        {VK_RETURN, JogPlay, 3, ShowPlay}, {VK_SPACE, JogPause, 3, ShowPause}, {VK_ESCAPE, JogStop, 3, ShowStop},
        {VK_HOME, JogFirst, 1, ShowPause}, {VK_PRIOR, JogPrevious, 2, ShowPause}, {VK_LEFT, 0, 2, ShowPause},
        {VK_UP, 0, 2, ShowPause},          {VK_NEXT, JogNext, 4, ShowPause},      {VK_RIGHT, 0, 4, ShowPause},
        {VK_DOWN, 0, 4, ShowPause},        {VK_END, JogLast, 5, ShowPause},       {'A', JogSeparatorLeft, 3, ShowNone},
    };
    for (const Case& c : cases) {
        for (bool byButton : {false, true}) {
            // The arrow keys have no toolbar button, so they are tried only as keys.
            if (byButton && c.button == 0) continue;
            // Each pass starts on picture 3 with a fresh state. Left and up act as previous, right
            // and down as next. The A key and the separator button map to nothing, leaving the
            // picture at 3 and the mode at ShowNone.
            Album.CurrentGallery = 3;
            show.State = ControlState();
            if (byButton) show.ToolBarJog_ItemClick(c.button);
            else show.Form_KeyDown(c.key, 0);
            EXPECT_EQ(Album.CurrentGallery, c.current) << c.key << (byButton ? " button" : " key");
            EXPECT_EQ(show.State.Mode, c.mode) << c.key << (byButton ? " button" : " key");
        }
    }
}

TEST_F(ClassSlideshowTest, StopHidesTheTheaterStopsTheTimerAndClosesTheMusic) {
    show.Slideshow(ShowPlay);
    cinema.calls.clear();
    music.Take();
    show.Slideshow(ShowStop);
    EXPECT_EQ(cinema.calls, std::vector<std::string>{"hide"});
    EXPECT_EQ(controls.selection, std::make_pair(0, 0));
    EXPECT_EQ(controls.timer, std::make_pair(0u, false));
    EXPECT_EQ(controls.pressed, std::set<int32_t>{JogStop});
    EXPECT_EQ(music.Take(), (std::vector<std::string>{"STOP Song", "CLOSE Song"}));

    // Again: nothing more happens.
    cinema.calls.clear();
    show.Slideshow(ShowStop);
    EXPECT_TRUE(cinema.calls.empty());
    EXPECT_TRUE(music.Take().empty());
}

TEST_F(ClassSlideshowTest, ATickDuringTheLeaveAnimationDoesNotRestartAStoppedShow) {
    show.Slideshow(ShowPlay);
    // whileHiding runs a tick from inside the stop's hide, as a timer firing during the leave
    // animation would.
    cinema.whileHiding = [this] { Tick(); };
    show.Slideshow(ShowStop);
    EXPECT_EQ(show.State.Mode, ShowStop);
    EXPECT_FALSE(cinema.running);
    EXPECT_EQ(controls.timer, std::make_pair(0u, false));
    // The tick must not have moved the show off picture 1 or restarted the timer.
    EXPECT_EQ(Album.CurrentGallery, 1);
}

TEST_F(ClassSlideshowTest, APictureThatCannotBeShownReportsAndTheNextTickGoesOn) {
    test::DialogEcho echo;
    // Showing picture 2 fails in the fake cinema.
    cinema.failing = {2};
    show.Slideshow(ShowPlay);
    Tick();
    EXPECT_EQ(controls.status, "Error");
    EXPECT_EQ(show.State.Mode, ShowPlay);
    // DialogEcho records each message box as a tab-separated line holding its kind, title, text
    // and icon flags.
    EXPECT_EQ(echo.Take(), "MsgBox\t" + AppTitle() + "\tギャラリーにアクセスできません\t" + std::to_string(MB_ICONSTOP) + "\n");
    Tick();
    // The next tick goes past the failed picture to 3, and the status returns to Ready.
    EXPECT_EQ(cinema.shown.back(), 3);
    EXPECT_EQ(controls.status, "Ready");
}

TEST_F(ClassSlideshowTest, DraggingTheSliderPausesAndReleasingShowsThePictureUnderIt) {
    AppSettings.QuickViewer = true;
    show.Slideshow(ShowPlay);
    // Holding the left button turns the scroll into a drag: the show pauses and the quick viewer
    // follows the slider.
    controls.keysDown = {VK_LBUTTON};
    controls.current = 2;
    show.SliderJog_Scroll();
    EXPECT_EQ(show.State.Mode, ShowPause);
    EXPECT_TRUE(show.State.Dragging);
    EXPECT_TRUE(controls.quickViewerShown);
    const size_t shownWhileDragging = cinema.shown.size();

    controls.current = 4;
    show.SliderJog_Scroll();
    EXPECT_EQ(cinema.shown.size(), shownWhileDragging); // only the quick viewer follows

    controls.keysDown.clear();
    // Releasing the button ends the drag: the quick viewer closes, and the picture under the
    // slider, 4, is shown and kept as LastJog.
    show.SliderJog_Scroll();
    EXPECT_FALSE(controls.quickViewerShown);
    EXPECT_EQ(cinema.shown.back(), 4);
    EXPECT_EQ(show.State.LastJog, 4);
}

TEST_F(ClassSlideshowTest, TimerIntervalsStayWithinWhatTheTimerHolds) {
    struct Case {
        int16_t interval;
        uint32_t milliseconds;
    } cases[] = {{3, 3000}, {0, 0}, {65, 65000}, {66, 65535}, {-5, 0}};
    // Seconds become milliseconds, clamped to 0..65535: 66 x 1000 = 66000 gives 65535 and -5 gives
    // 0, while the timer is still enabled.
    for (const Case& c : cases) {
        Album.Interval = c.interval;
        // Stopping first makes each Play start the timer afresh with the new interval.
        show.Slideshow(ShowStop);
        show.Slideshow(ShowPlay);
        EXPECT_EQ(controls.timer, std::make_pair(c.milliseconds, true)) << c.interval;
    }
}

TEST(ClassSlideshowMusic, MediaTypeByFileNameOnlyOffTheNtFamily) {
    struct Case {
        const char* name;
        int32_t type;
    } cases[] = {{"a.MID", 1}, {"a.rmi", 1}, {"a.wav", 0}, {"a.mp3", 6}, {"a.MPG", 6}, {"a.ogg", 0}, {"", 0}};
    for (const Case& c : cases) {
        // Off the NT family, the type follows the extension regardless of case; unknown or empty
        // names give 0.
        EXPECT_EQ(ClassSlideshow::MusicMediaType(c.name, false), c.type) << c.name;
        // On the NT family, every name gives MediaMpegAudio.
        EXPECT_EQ(ClassSlideshow::MusicMediaType(c.name, true), MediaMpegAudio) << c.name;
    }
    EXPECT_TRUE(ClassSlideshow::IsWindowsNT());
}

TEST(ClassSlideshowMusic, TheMusicLiesInTheAlbumFolderUnlessItIsAFullPath) {
    ScopedProgramState state;
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    QFile(QString::fromStdString(folder + "/曲.mid")).open(QIODevice::WriteOnly);
    Album.Folder = folder;
    Album.Music = "曲.mid";
    // A bare name is joined to the album folder with a slash, a full path is kept as it is, and a
    // file that does not exist gives an empty path.
    EXPECT_EQ(ClassSlideshow::MusicPath(), folder + "/曲.mid");
    Album.Music = folder + "/曲.mid";
    EXPECT_EQ(ClassSlideshow::MusicPath(), folder + "/曲.mid");
    Album.Music = "missing.mid";
    EXPECT_EQ(ClassSlideshow::MusicPath(), "");
}

TEST(DisplayGeometry, FitsKeepingTheAspectAndCentres) {
    struct Case {
        int width, height, boxWidth, boxHeight;
        QRect fitted;
    } cases[] = {
        {800, 600, 1280, 1024, {0, 32, 1280, 960}},  // wider than the box: full width
        {600, 800, 1280, 1024, {256, 0, 768, 1024}}, // taller: full height
        {1280, 1024, 1280, 1024, {0, 0, 1280, 1024}},
        {3, 2, 5, 5, {0, 1, 5, 3}},                  // 3.333 rounds to 3
        {0, 10, 100, 100, {50, 50, 0, 0}},           // nothing to fit
        {10, 10, 0, 100, {0, 50, 0, 0}},
    };
    // For 800x600 in a 1280x1024 box, the width fills the box, so the height is 600 x 1280 / 800 =
    // 960 and the top is (1024 - 960) / 2 = 32. For 600x800, the height fills it, so the width is
    // 768 and the left is (1280 - 768) / 2 = 256. An empty side gives a 0x0 rectangle at the
    // centre of the box.
    for (const Case& c : cases)
        EXPECT_EQ(FitCentred(c.width, c.height, c.boxWidth, c.boxHeight), c.fitted)
            << c.width << "x" << c.height << " in " << c.boxWidth << "x" << c.boxHeight;
}

} // namespace
} // namespace gb
