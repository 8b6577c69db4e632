/*
 * Turns the main window's jog buttons, keys, switching timer and slider into show modes, and
 * drives the theater window, the switching timer and the album's music from them. Every request
 * goes through Slideshow. A navigation mode moves the current gallery and shows it paused. A new
 * mode goes through ChangeMode, which calls Slideshow again once State.Mode already holds the new
 * mode. After each picture is shown, the gallery most likely to come next is handed to the theater
 * to decode ahead, and prepared_ keeps it until it is shown or cancelled.
 */
#include "ClassSlideshow.h"

#include "DisplayGeometry.h"
#include "album/AlbumRecords.h"
#include "album/GeneralSheet.h"
#include "media/ClassMultimedia.h"
#include "platform/Desktop.h"
#include "platform/DirectorySearch.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "platform/draw/Canvas.h"
#include "resources/StringTable.h"
#include "settings/AppSettings.h"
#include "shell/CompanionLibraries.h"
#include "shell/GeneralWin32ExAPI.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace gb {
namespace {

// The most the switching timer holds.
constexpr uint32_t kTimerLimit = 65535;

// A random source that keeps giving the picture shown now would hang the thread;
// after this many draws the next picture in order is taken.
constexpr int kShuffleDrawLimit = 10000;
// How far ahead the random numbers are looked at to foresee the next shuffled picture.
constexpr int kPeekedNumbers = 64;

// String resource ids passed to LoadResString: the status caption while a picture loads, after it
// is shown, and after it failed.
enum StatusText : int { kStatusBusy = 1001, kStatusReady = 1002, kStatusError = 1003 };
constexpr int kGalleryError = 10008;

// The keys that move the slider, and the mouse buttons that drag it.
constexpr int kDragKeys[] = {VK_LBUTTON, VK_RBUTTON, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN,
                             VK_PRIOR,   VK_NEXT,    VK_HOME, VK_END};

} // namespace

// Maps a play or navigation mode to its jog button; any other mode gives 0.
int32_t JogButtonOfMode(ShowMode mode) {
    switch (mode) {
    case ShowStop: return JogStop;
    case ShowPause: return JogPause;
    case ShowPlay: return JogPlay;
    case ShowFirst: return JogFirst;
    case ShowPrevious: return JogPrevious;
    case ShowNext: return JogNext;
    case ShowLast: return JogLast;
    default: return 0;
    }
}

// The inverse of JogButtonOfMode; an unknown key gives ShowNone, which ToolBarJog_ItemClick
// ignores.
ShowMode ModeOfJogButton(int32_t key) {
    switch (key) {
    case JogFirst: return ShowFirst;
    case JogPrevious: return ShowPrevious;
    case JogStop: return ShowStop;
    case JogPause: return ShowPause;
    case JogPlay: return ShowPlay;
    case JogNext: return ShowNext;
    case JogLast: return ShowLast;
    default: return ShowNone;
    }
}

bool ClassSlideshow::IsWindowsNT() { return int32_t(PlatformVersionWord()) > 0; }

// On NT every file is opened as MPEG audio. Elsewhere the extension decides: "x.MID" gives the
// sequencer, and an unmatched name falls back to wave audio.
int32_t ClassSlideshow::MusicMediaType(const std::string& music, bool windowsNT) {
    if (windowsNT) return MediaMpegAudio;
    for (const char* pattern : {"*.MID", "*.RMI"})
        if (MatchesPattern(music, pattern)) return MediaSequencer;
    if (MatchesPattern(music, "*.WAV")) return MediaWaveAudio;
    for (const char* pattern : {"*.MP3", "*.MPG"})
        if (MatchesPattern(music, pattern)) return MediaMpegAudio;
    return MediaWaveAudio;
}

// For example, Folder "/a" and Music "b.mp3" give "/a/b.mp3" before shortening; an empty Music
// gives "/a/".
std::string ClassSlideshow::MusicPath() {
    // A full path starts at the root; anything else lies in the album folder.
    const std::string path = !Album.Music.empty() && Album.Music.front() == '/' ? Album.Music
                                                                                 : Album.Folder + "/" + Album.Music;
    return ShortPathOf(path);
}

// For example, 30 s gives 30000 ms and 100 s gives 65535; zero or negative seconds give 0.
uint32_t ClassSlideshow::TimerMilliseconds(int32_t seconds) {
    if (seconds <= 0) return 0;
    return std::min<uint32_t>(uint32_t(seconds) * 1000u, kTimerLimit);
}

// The values are cached so that TimerEnabled, TimerInterval and SliderJog_Scroll can read the last
// setting without asking the controls.
void ClassSlideshow::SetTimer(uint32_t milliseconds, bool enabled) {
    timerInterval_ = milliseconds;
    timerEnabled_ = enabled;
    controls_.SetTimer(milliseconds, enabled);
}

// The Depth guard raises depth_ for the whole call, including the nested calls made through
// Navigate and ChangeMode, so Busy stays true until the outermost call returns.
void ClassSlideshow::Slideshow(ShowMode mode) {
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(depth_);
    // Modes from ShowFirst to ShowLast, in enum order, are navigation, not play states.
    if (mode >= ShowFirst && mode <= ShowLast) {
        Navigate(mode);
        return;
    }
    controls_.RefreshJog();
    // ChangeMode re-enters Slideshow with the new mode already stored, and that inner call does
    // the showing and the music, so nothing more is done here.
    if (mode != State.Mode) {
        ChangeMode(mode);
        return;
    }
    if (mode == ShowStop) {
        CancelPrepared();
        controls_.SliderSelClear();
        if (cinema_.IsCinemaRunning()) cinema_.HideCinema();
    } else if (mode == ShowPause || mode == ShowPlay) {
        ShowCurrent();
    }
    LoopMusic();
}

// Navigation changes the current gallery and shows it paused; past either end the
// index is clamped and nothing new is shown.
void ClassSlideshow::Navigate(ShowMode mode) {
    // This is a reference, so each step writes straight into the album's current gallery.
    int16_t& current = Album.CurrentGallery;
    // Set before any clamping, so a Previous at the first picture still counts as a step back.
    steppedBack_ = mode == ShowPrevious;
    switch (mode) {
    case ShowFirst: current = 1; break;
    case ShowPrevious:
        // At an end nothing is shown and no pause is forced: with current 1, Previous returns
        // right away.
        if (current - 1 < 1) {
            current = 1;
            return;
        }
        --current;
        break;
    case ShowNext:
        if (current + 1 > Album.GalleryCount) {
            current = Album.GalleryCount;
            return;
        }
        ++current;
        break;
    case ShowLast: current = Album.GalleryCount; break;
    default: break;
    }
    // If the show was playing, this passes through ChangeMode, which stops the timer and pauses
    // the music, before the picture is shown.
    Slideshow(ShowPause);
}

void ClassSlideshow::ShowCurrent() {
    bool shown = false;
    try {
        controls_.SetStatusCaption(LoadResString(kStatusBusy));
        controls_.SetSliderCurrent(Album.CurrentGallery);
        // The position is read back from the slider and used from here on instead of
        // CurrentGallery.
        const int32_t position = controls_.SliderCurrent();
        shown = true;
        // While the theater is already up, the same position is not started again; shown stays
        // true, so the status and the prepared picture are still refreshed.
        if (cinema_.IsCinemaRunning()) {
            if (position != State.LastShown) {
                State.LastShown = int16_t(position);
                shown = cinema_.StartCinema();
            }
        } else {
            State.LastShown = int16_t(position);
            cinema_.ShowCinema();
            shown = cinema_.StartCinema();
        }
        if (shown) {
            controls_.SliderSelRange(1, position);
            controls_.SetStatusCaption(LoadResString(kStatusReady));
            // The picture shown was the prepared one, if any: prepare the next.
            if (Album.CurrentGallery == prepared_) prepared_ = 0;
            PrepareNext();
        }
    } catch (const std::exception&) {
        shown = false;
    }
    // Both a false StartCinema and a thrown std::exception end here, with the error caption and a
    // stop-icon message box.
    if (!shown) {
        controls_.SetStatusCaption(LoadResString(kStatusError));
        MsgBox(controls_.Owner(), LoadResString(kGalleryError), AppTitle(), MB_ICONSTOP);
    }
}

// The music loops: when it has stopped, it starts again from the beginning.
void ClassSlideshow::LoopMusic() {
    // Called at the end of every Slideshow call, so a finished song restarts only on the next key,
    // tick or click.
    if (media_.Status(kMusicAlias) != ModeStopped) return;
    media_.Jump(kMusicAlias, "0");
    media_.Play(kMusicAlias);
}

void ClassSlideshow::ChangeMode(ShowMode mode) {
    // Stored first, so the Slideshow call made through ToolBarJog_ItemClick sees an unchanged mode
    // and shows the picture instead of calling ChangeMode again.
    State.Mode = mode;
    // A new play run predicts forward again, even after an earlier step back.
    if (mode == ShowPlay) steppedBack_ = false;
    // Only the button of the new mode among stop, pause and play stays pressed.
    for (int32_t key : {JogStop, JogPause, JogPlay}) controls_.SetJogButtonPressed(key, key == JogButtonOfMode(mode));
    // As if the jog button had been clicked: shows the current picture for the new mode.
    ToolBarJog_ItemClick(JogButtonOfMode(mode));

    // An album interval of 0 still enables the timer, with a 0 ms interval.
    if (mode == ShowPlay) SetTimer(TimerMilliseconds(Album.Interval), true);
    else if (mode == ShowStop || mode == ShowPause) SetTimer(0, false);

    switch (mode) {
    case ShowStop:
        media_.Break(kMusicAlias);
        media_.Unload(kMusicAlias);
        break;
    case ShowPause: media_.Pause(kMusicAlias, 0); break;
    case ShowPlay:
        // A paused song is not loaded again: Pause is called with 1 instead. Any other status
        // loads the album's music and plays it.
        if (media_.Status(kMusicAlias) == ModePaused) {
            media_.Pause(kMusicAlias, 1);
        } else {
            media_.Load(MusicMediaType(Album.Music, IsWindowsNT()), kMusicAlias, MusicPath());
            media_.Play(kMusicAlias);
        }
        break;
    default: break;
    }
}

void ClassSlideshow::ToolBarJog_ItemClick(int32_t key) {
    const ShowMode mode = ModeOfJogButton(key);
    if (mode != ShowNone) Slideshow(mode);
}

// The shift state is ignored; unlisted keys do nothing.
void ClassSlideshow::Form_KeyDown(int keyCode, int) {
    switch (keyCode) {
    case VK_ESCAPE: Slideshow(ShowStop); break;
    case VK_SPACE: Slideshow(ShowPause); break;
    case VK_RETURN: Slideshow(ShowPlay); break;
    case VK_HOME: Slideshow(ShowFirst); break;
    case VK_PRIOR:
    case VK_LEFT:
    case VK_UP: Slideshow(ShowPrevious); break;
    case VK_NEXT:
    case VK_RIGHT:
    case VK_DOWN: Slideshow(ShowNext); break;
    case VK_END: Slideshow(ShowLast); break;
    default: break;
    }
}

void ClassSlideshow::Form_KeyUp(int, int) {}

template <class Draw> int ClassSlideshow::NextShuffled(int shownNow, Draw draw) const {
    for (int k = 0; k < kShuffleDrawLimit; ++k) {
        const std::optional<double> number = draw();
        // A draw source that runs dry gives 0, meaning no prediction.
        if (!number) return 0;
        // With 5 galleries a draw of 0.43 gives int(2.15) = 2, so index 3. The clamp keeps a draw
        // of 1.0 or below 0 inside 1..5.
        const int index = std::clamp(int(*number * Album.GalleryCount), 0, Album.GalleryCount - 1) + 1;
        if (index != shownNow) return index;
    }
    // The fallback steps in order and wraps: shownNow 5 of 5 gives 1. Both callers first make sure
    // there are at least 2 galleries.
    return shownNow % Album.GalleryCount + 1;
}

// What the next tick or key will most likely show: the next picture in show order (or
// shuffled, with the numbers the next tick will draw), the previous one after a step
// back.
int ClassSlideshow::LikelyNext() const {
    const int current = Album.CurrentGallery, count = Album.GalleryCount;
    if (count < 2 || current < 1 || current > count) return 0;
    // After a step back from gallery 1 this gives 0, so nothing is prepared.
    if (steppedBack_) return current - 1;
    if (State.Mode == ShowPlay && AppSettings.Random) {
        // The peeked numbers are the ones the next tick's Rnd calls will give, so the prediction
        // holds only if nothing else draws from Rnd before that tick.
        const std::vector<double> numbers = PeekRnd(kPeekedNumbers);
        size_t next = 0;
        return NextShuffled(current, [&]() -> std::optional<double> {
            if (next >= numbers.size()) return std::nullopt;
            return numbers[next++];
        });
    }
    if (current < count) return current + 1;
    // At the last picture only a repeating play run has a next one, gallery 1.
    return State.Mode == ShowPlay && AppSettings.Repeat ? 1 : 0;
}

void ClassSlideshow::PrepareNext() {
    const int next = LikelyNext();
    // Also covers 0 == 0, so when no gallery is expected and none is prepared, nothing is
    // cancelled again.
    if (next == prepared_) return; // under way already
    CancelPrepared();
    if (next < 1) return;
    cinema_.PrepareCinema(next);
    prepared_ = next;
}

void ClassSlideshow::CancelPrepared() {
    cinema_.CancelPreparedCinema();
    prepared_ = 0;
}

void ClassSlideshow::TimerSlideshow_Timer() {
    // A tick that arrives while the show is changing (the theater's leave animation
    // lets the message loop run before the timer is stopped) would undo the change.
    if (Busy()) return;
    // A tick always moves forward, so the previous-picture prediction ends here.
    steppedBack_ = false;
    int16_t& current = Album.CurrentGallery;
    // With shuffle on and at most one gallery, current stays as it is and the same picture plays
    // on.
    if (!AppSettings.Random) ++current;
    else if (Album.GalleryCount > 1) current = int16_t(NextShuffled(current, [] { return std::optional<double>(Rnd()); }));

    // Without shuffle, 5 of 5 becomes 6 here. With Repeat it wraps to 1; without it, it stays at 5
    // and the show pauses.
    if (current >= 1) {
        if (current <= Album.GalleryCount) {
            Slideshow(ShowPlay);
        } else if (AppSettings.Repeat) {
            current = 1;
            Slideshow(ShowPlay);
        } else {
            current = Album.GalleryCount;
            Slideshow(ShowPause);
        }
    } else {
        // A current below 1 (for example with no galleries) is set to 1 and the show pauses.
        current = 1;
        Slideshow(ShowPause);
    }
}

void ClassSlideshow::SliderJog_Scroll() {
    const int32_t position = controls_.SliderCurrent();
    // The album follows the slider before the drag state is known, so the preview and the next
    // show use the slider's position.
    Album.CurrentGallery = int16_t(position);
    bool dragging = false;
    // Any held mouse button or navigation key counts as a drag, not only the mouse.
    for (int key : kDragKeys) dragging = dragging || controls_.IsKeyDown(key);

    if (dragging == State.Dragging) {
        if (dragging) {
            QuickPreview(PreviewUpdate);
        } else if (position != State.LastJog) {
            State.LastJog = int16_t(position);
            Slideshow(ShowPause);
        }
        return;
    }
    State.Dragging = dragging;
    if (dragging) {
        // Only a running show (timer enabled) is paused when a drag starts; a stopped show stays
        // stopped.
        if (timerEnabled_) Slideshow(ShowPause);
        QuickPreview(PreviewOpen);
    } else {
        QuickPreview(PreviewClose);
        State.LastJog = int16_t(position);
        Slideshow(ShowPause);
    }
}

void ClassSlideshow::QuickPreview(int action) {
    // With the quick viewer setting off, even a close request does nothing.
    if (!AppSettings.QuickViewer) return;
    if (action == PreviewClose) {
        controls_.ShowQuickViewer(false);
        return;
    }
    // An update redraws an open viewer but never opens it.
    if (action == PreviewOpen) controls_.ShowQuickViewer(true);
    Canvas* box = controls_.QuickViewer();
    if (!box) return;
    box->Clear();
    const int w = box->Width(), h = box->Height();
    const int index = Album.CurrentGallery;
    // The index must be inside both GalleryCount and the Galleries vector before Gallery(index) is
    // read.
    const bool hasThumbnail = index >= 1 && index <= Album.GalleryCount && index <= int(Album.Galleries.size()) &&
                              Album.Gallery(index).ThumbMade;
    if (hasThumbnail) {
        const GalleryInfo& gallery = Album.Gallery(index);
        const QRect place = FitCentred(gallery.ThumbWidth, gallery.ThumbHeight, w, h);
        box->DrawPicture(GetThumbnail(index, false), place.x(), place.y(), place.width(), place.height());
        return;
    }
    const std::string lines[2] = {"サムネイルが", "ありません"};
    const int blockHeight = box->TextHeight(lines[0] + "\n" + lines[1]);
    // The two lines are centred as one block: with a height of 100 and a block of 30, the first
    // line starts at y 35.
    int y = (h - blockHeight) / 2;
    for (const std::string& line : lines) {
        box->SetCurrentPosition((w - box->TextWidth(line)) / 2, y);
        box->Print(line);
        y += box->TextHeight(line);
    }
}

} // namespace gb
