// The media-control interpreter run on real files made here, with the fake audio
// output (real time, no sound).
#include "MediaFixtures.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MediaControl.h"

#include <QTemporaryDir>
#include <QWidget>
#include "platform/WindowHandle.h"
#include <chrono>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <thread>

namespace gb {
namespace {

using namespace gb::testing;

// Runs a GStreamer pipeline to its end (the tests make their MP3 and MPEG files so).
bool RunPipeline(const std::string& description) {
    // A description that cannot be parsed gives no pipeline; the helper then reports failure
    // without starting anything.
    GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
    if (!pipeline) return false;
    // Going to PLAYING starts the flow, so the filesink at the end of the description writes its
    // file while buffers pass.
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // Waits at most 20 seconds for whichever comes first, end of stream or an error; on a timeout
    // `done` is null and the helper reports failure.
    GstMessage* done = gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND,
                                                  static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    // Only end of stream counts as success, because an error message may leave a partly written
    // file behind.
    bool ended = done && GST_MESSAGE_TYPE(done) == GST_MESSAGE_EOS;
    if (done) gst_message_unref(done);
    gst_object_unref(bus);
    // The pipeline is brought back to NULL before the last reference is dropped, as GStreamer
    // requires, so its elements stop and the sink lets go of the file.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ended;
}

// Each test gets a fresh temporary directory and the fake output. Tests reuse aliases such as "a",
// "d" and "v", so whatever one test leaves open is closed in TearDown.
class MediaControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the fake output, playback takes real time but needs no sound device, so tests that
        // wait for a file's natural end still work on a machine without one.
        SetAudioOutput(AudioOutput::Fake);
        ASSERT_TRUE(dir_.isValid());
    }
    // Closing everything after each test keeps a device left open by a failed assertion from
    // turning the next test's open into a duplicate-alias error.
    void TearDown() override { Send("close all"); }

    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // The reply of `command`; its error code goes to `error_`.
    std::string Send(const std::string& command) {
        std::string reply;
        // The return value is the error code and the text comes back through `reply`, so one call
        // serves callers that check either the reply or `error_`.
        error_ = MciSendString(command, reply);
        return reply;
    }
    // For commands whose reply is not checked: sends the command and returns only its error code.
    uint32_t Error(const std::string& command) {
        Send(command);
        return error_;
    }
    // Polls the mode until it is `mode` or five seconds have passed (the end of a short
    // file in real time).
    std::string WaitForMode(const std::string& alias, const std::string& mode) {
        std::string now;
        // 500 polls of 10 ms make the five seconds. The last mode seen is returned, so a failing
        // expectation prints the mode the device was stuck in.
        for (int i = 0; i < 500; ++i) {
            now = Send("status " + alias + " mode");
            if (now == mode) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return now;
    }

    QTemporaryDir dir_;
    uint32_t error_ = 0;
};

TEST_F(MediaControlTest, WaveTransportFollowsTheModes) {
    std::string wav = WriteFile(Path("tone.wav"), ToneWave(300));
    // The reply to a successful open is the device's number, which
    // CommandMessagesReachTheDeviceById checks against MciGetDeviceID. Keywords and aliases are
    // matched in any case, as the later "song" and "Song" show.
    EXPECT_EQ(Send("OPEN \"" + wav + "\" TYPE WAVEAUDIO ALIAS Song"), "1");
    ASSERT_EQ(error_, 0u);
    EXPECT_EQ(Send("status song mode"), "stopped");
    // ToneWave's first argument is the length in milliseconds, and milliseconds are the time
    // format a wave device opens with.
    EXPECT_EQ(Send("STATUS Song LENGTH"), "300");
    EXPECT_EQ(Send("status Song time format"), "milliseconds");
    EXPECT_EQ(Send("status Song media present"), "true");

    Send("play song");
    EXPECT_EQ(Send("status song mode"), "playing");
    Send("pause song");
    EXPECT_EQ(Send("status song mode"), "paused");
    // While paused, the position holds still, so two reads in a row give the same value.
    std::string held = Send("status song position");
    EXPECT_EQ(Send("status song position"), held);
    Send("resume song");
    EXPECT_EQ(Send("status song mode"), "playing");
    // After resume, the file plays to its natural end; the position then equals the length, 300.
    EXPECT_EQ(WaitForMode("song", "stopped"), "stopped");
    EXPECT_EQ(Send("status song position"), "300");

    // What the slideshow does to loop its music: seek to 0 and play again.
    Send("seek Song to 0");
    // Seeking moves the position without starting playback; the next play starts from there.
    EXPECT_EQ(Send("status song position"), "0");
    Send("play Song");
    EXPECT_EQ(Send("status song mode"), "playing");
    Send("stop song");
    EXPECT_EQ(Send("status song mode"), "stopped");
    EXPECT_EQ(Error("close Song"), 0u);
    // Once closed, the alias no longer names a device, so a status query fails with an invalid
    // device name.
    EXPECT_EQ(Error("status Song mode"), MCIERR_INVALID_DEVICE_NAME);
}

// The desktop's own output: a real device when there is one, otherwise the fake sink
// the layer falls back to. Either way the play takes its time and ends.
TEST_F(MediaControlTest, AutomaticOutputPlaysWithOrWithoutAnAudioDevice) {
    SetAudioOutput(AudioOutput::Automatic);
    std::string wav = WriteFile(Path("tone.wav"), ToneWave(120));
    ASSERT_EQ(Error("open \"" + wav + "\" type waveaudio alias a"), 0u);
    // With "wait", play returns only after the end, so the mode read right after is already
    // stopped and the position is the full 120.
    EXPECT_EQ(Error("play a wait"), 0u);
    EXPECT_EQ(Send("status a mode"), "stopped");
    EXPECT_EQ(Send("status a position"), "120");
    // Puts back the fake output that SetUp chose, so TearDown and any later setting start from the
    // fake sink.
    SetAudioOutput(AudioOutput::Fake);
}

TEST_F(MediaControlTest, PlayToStopsThereAndPlayFromAtTheEndEndsAtOnce) {
    std::string wav = WriteFile(Path("tone.wav"), ToneWave(400));
    Send("open \"" + wav + "\" type waveaudio alias a");
    // Playback stops at 200 instead of the file's end, 400.
    Send("play a from 100 to 200");
    EXPECT_EQ(WaitForMode("a", "stopped"), "stopped");
    EXPECT_EQ(Send("status a position"), "200");
    // Without "from", play starts at the current position, 200, which lies past the requested end
    // of 150, so the range is refused.
    EXPECT_EQ(Error("play a to 150"), MCIERR_OUTOFRANGE); // from 200 to 150
    // Starting exactly at the length, 400, is allowed and ends at once; 401 lies past the end and
    // is refused.
    EXPECT_EQ(Error("play a from 400"), 0u);
    EXPECT_EQ(Send("status a mode"), "stopped");
    EXPECT_EQ(Error("play a from 401"), MCIERR_OUTOFRANGE);
}

TEST_F(MediaControlTest, TimeFormatsOfAWaveDevice) {
    // 500 ms at 8000 Hz: 4000 samples. The expected 8000 bytes means two bytes per sample in this
    // mono tone.
    std::string wav = WriteFile(Path("tone.wav"), ToneWave(500, 8000));
    Send("open \"" + wav + "\" type waveaudio alias a");
    struct Case {
        const char* format;
        const char* reply;
        const char* length;
    } cases[] = {
        {"bytes", "bytes", "8000"},
        {"samples", "samples", "4000"},
        {"MS", "milliseconds", "500"},
        {"milliseconds", "milliseconds", "500"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Error(std::string("set a time format ") + c.format), 0u) << c.format;
        EXPECT_EQ(Send("status a time format"), c.reply);
        EXPECT_EQ(Send("status a length"), c.length) << c.format;
    }
    EXPECT_EQ(Error("set a time format bytes"), 0u);
    // In the bytes format, 4000 is halfway through the 8000-byte tone, and the position is then
    // reported in bytes.
    EXPECT_EQ(Error("seek a to 4000"), 0u);
    EXPECT_EQ(Send("status a position"), "4000");
    // These formats belong to other device types (sequencer, CD, video) or to none, and a wave
    // device refuses them all with a bad time format.
    for (const char* format : {"song pointer", "msf", "tmsf", "frames", "furlongs"})
        EXPECT_EQ(Error(std::string("set a time format ") + format), MCIERR_BAD_TIME_FORMAT) << format;
    EXPECT_EQ(Send("status a time format"), "bytes"); // a refused format changes nothing
}

TEST_F(MediaControlTest, WaveFormatIsReadFromTheFileAndSetForRecording) {
    // 22050 Hz stereo at 16 bits: 22050 × 2 channels × 2 bytes = 88200 bytes a second.
    std::string wav = WriteFile(Path("stereo.wav"), ToneWave(100, 22050, 2));
    Send("open \"" + wav + "\" type waveaudio alias a");
    EXPECT_EQ(Send("status a channels"), "2");
    EXPECT_EQ(Send("status a bitspersample"), "16");
    EXPECT_EQ(Send("status a bytespersec"), "88200");
    EXPECT_EQ(Send("status a samplespersec"), "22050");
    // Setting the format changes what status reports (the format used for recording) even though
    // the file was opened as stereo.
    EXPECT_EQ(Error("set a channels 1"), 0u);
    EXPECT_EQ(Send("status a channels"), "1");
    // Only 1 or 2 channels pass; 3 is out of range, and the keyword with no number is a missing
    // parameter.
    EXPECT_EQ(Error("set a channels 3"), MCIERR_OUTOFRANGE);
    EXPECT_EQ(Error("set a channels"), MCIERR_MISSING_PARAMETER);
    EXPECT_EQ(Error("set a bitspersample 8"), 0u);
    EXPECT_EQ(Send("status a bitspersample"), "8");
    // The byte rate is stored as given and is not recomputed from the other fields, so 11025 reads
    // back unchanged.
    EXPECT_EQ(Error("set a bytespersec 11025"), 0u);
    EXPECT_EQ(Send("status a bytespersec"), "11025");
    EXPECT_EQ(Error("set a bytespersec x"), MCIERR_BAD_INTEGER);
    // The door keywords are known but have no meaning for a wave device, so they are unsupported
    // rather than unrecognized.
    EXPECT_EQ(Error("set a door open"), MCIERR_UNSUPPORTED_FUNCTION);
    EXPECT_EQ(Error("set a door closed"), MCIERR_UNSUPPORTED_FUNCTION);
    EXPECT_EQ(Error("set a"), MCIERR_MISSING_PARAMETER);
}

TEST_F(MediaControlTest, InformationAndCapabilities) {
    std::string wav = WriteFile(Path("tone.wav"), ToneWave(100));
    Send("open \"" + wav + "\" type waveaudio alias a");
    EXPECT_FALSE(Send("info a product").empty());
    // The file name comes back exactly as it was given to open.
    EXPECT_EQ(Send("info a file"), wav);
    EXPECT_EQ(Send("capability a has audio"), "true");
    EXPECT_EQ(Send("capability a has video"), "false");
    EXPECT_EQ(Send("capability a can record"), "true");
    EXPECT_EQ(Send("status a number of tracks"), "1");
    EXPECT_EQ(Send("status a current track"), "1");
    // A wave device has one track, and it starts at 0; asking for track 2 is out of range.
    EXPECT_EQ(Send("status a position track 1"), "0");
    EXPECT_EQ(Error("status a position track 2"), MCIERR_OUTOFRANGE);
    // Video commands sent to a wave device are unrecognized, while an audio-only MPEG device
    // answers "where" with no window (see Mp3PlaysThroughMpegVideo).
    EXPECT_EQ(Error("where a destination"), MCIERR_UNRECOGNIZED_COMMAND);
    EXPECT_EQ(Error("window a handle 5"), MCIERR_UNRECOGNIZED_COMMAND);
}

TEST_F(MediaControlTest, BadCommandsAndFilesFailWithTheirCodes) {
    WriteFile(Path("text.wav"), "this is no wave file");
    WriteFile(Path("noise.mp3"), std::string(4000, '\x5A'));
    WriteFile(Path("tone.wav"), ToneWave(100));
    struct Case {
        std::string command;
        uint32_t error;
    } cases[] = {
        {"", MCIERR_MISSING_COMMAND_STRING},
        {"frobnicate a", MCIERR_UNRECOGNIZED_COMMAND},
        {"play", MCIERR_MISSING_DEVICE_NAME},
        {"close nothing", MCIERR_INVALID_DEVICE_NAME},
        {"open overlay alias o", MCIERR_DEVICE_NOT_INSTALLED},
        {"open toaster alias t", MCIERR_EXTENSION_NOT_FOUND},
        {"open \"" + Path("tone.wav") + "\" type toaster alias t", MCIERR_INVALID_DEVICE_NAME},
        {"open ALIAS Song", MCIERR_UNRECOGNIZED_KEYWORD}, // a media type without a device word
        {"open \"" + Path("missing.wav") + "\" type waveaudio alias m", MCIERR_FILE_NOT_FOUND},
        {"open \"" + Path("text.wav") + "\" type waveaudio alias t", MCIERR_INVALID_FILE},
        {"open \"" + Path("noise.mp3") + "\" type mpegvideo alias n", MCIERR_INVALID_FILE},
        {"open \"" + Path("tone.wav") + "\" type sequencer alias s", MCIERR_INVALID_FILE},
        {"open \"" + Path("tone.wav"), MCIERR_NO_CLOSING_QUOTE},
        {"open \"" + Path("tone.wav") + "\"x type waveaudio", MCIERR_EXTRA_CHARACTERS},
        {"open \"" + Path("tone.wav") + "\" type waveaudio alias a shiny", MCIERR_UNRECOGNIZED_KEYWORD},
    };
    // Each case fails before any device is opened, so the cases cannot affect one another.
    for (const Case& c : cases) EXPECT_EQ(Error(c.command), c.error) << c.command;

    // Opens alias "a" so the following errors come from commands on an open device.
    Send("open \"" + Path("tone.wav") + "\" type waveaudio alias a");
    struct Case2 {
        const char* command;
        uint32_t error;
    } onDevice[] = {
        {"open new type waveaudio alias a", MCIERR_DUPLICATE_ALIAS},
        {"status a", MCIERR_MISSING_PARAMETER},
        {"status a colour", MCIERR_UNRECOGNIZED_KEYWORD},
        {"play a from", MCIERR_MISSING_PARAMETER},
        {"play a from x", MCIERR_BAD_INTEGER},
        {"play a from -5", MCIERR_BAD_INTEGER},
        {"play a from 99999", MCIERR_OUTOFRANGE},
        {"seek a", MCIERR_MISSING_PARAMETER},
        {"seek a to 100000", MCIERR_OUTOFRANGE},
        {"pause all", MCIERR_CANNOT_USE_ALL},
        {"PLAY A WAIT", MCIERR_NONE},
        {"seek a to start", MCIERR_NONE},
        {"seek a to end", MCIERR_NONE},
    };
    // "new" with an alias already taken fails as a duplicate even without a file. A negative
    // number is a bad integer rather than out of range. The alias matches in upper case, and
    // "start" and "end" are accepted as seek targets.
    for (const Case2& c : onDevice) EXPECT_EQ(Error(c.command), c.error) << c.command;
}

// A short AVI film made with GStreamer's encoders (JPEG pictures in an AVI file).
std::string MakeAvi(const std::string& path) {
    // GStreamer must be initialised before its factories are looked up; calling gst_init again
    // after another caller has done so is allowed.
    gst_init(nullptr, nullptr);
    // If either element is missing, the empty path tells callers that no AVI can be made here.
    for (const char* name : {"jpegenc", "avimux"}) {
        GstElementFactory* factory = gst_element_factory_find(name);
        if (!factory) return {};
        gst_object_unref(factory);
    }
    // Ten pictures at 25 a second make a 400 ms film of 320 × 240.
    std::string description = "videotestsrc num-buffers=10 ! video/x-raw,width=320,height=240,framerate=25/1 ! "
                              "jpegenc ! avimux ! filesink location=\"" + path + "\"";
    return RunPipeline(description) ? path : std::string();
}

bool HasCdSource() {
    gst_init(nullptr, nullptr);
    // Whether some GStreamer element can read "cdda" URIs, which decides what the CD device tests
    // expect.
    return gst_uri_protocol_is_supported(GST_URI_SRC, "cdda");
}

// Every device type word: the ones this desktop plays open, the others are "not
// installed"; the CD device is there exactly where GStreamer has a CD source.
TEST_F(MediaControlTest, EveryDeviceTypeOpensWhereThisDesktopHasIt) {
    const std::string wav = WriteFile(Path("tone.wav"), ToneWave(100));
    const std::string mid = WriteFile(Path("tiny.mid"), TinyMidi(1));
    const std::string avi = MakeAvi(Path("clip.avi"));
    // The CD device opens only where such a source exists; otherwise the expected code is "not
    // installed".
    const uint32_t cd = HasCdSource() ? MCIERR_NONE : MCIERR_DEVICE_NOT_INSTALLED;
    struct Case {
        std::string open;
        uint32_t error;
        const char* deviceType; // the reply of CAPABILITY ... DEVICE TYPE once open
        const char* hasVideo;
    } cases[] = {
        {"open \"" + wav + "\" type waveaudio alias d", MCIERR_NONE, "waveaudio", "false"},
        {"open \"" + mid + "\" type sequencer alias d", MCIERR_NONE, "sequencer", "false"},
        {"open \"" + wav + "\" type mpegvideo alias d", MCIERR_NONE, "digitalvideo", "false"},
        {"open \"" + avi + "\" type avivideo alias d", MCIERR_NONE, "digitalvideo", "true"},
        {"open \"" + avi + "\" alias d", MCIERR_NONE, "digitalvideo", "true"}, // by its extension
        {"OPEN AVIVIDEO ALIAS d", MCIERR_NONE, "digitalvideo", "false"},
        {"open cdaudio alias d", cd, "cdaudio", "false"},
        {"open \"" + wav + "\" type cdaudio alias d", HasCdSource() ? MCIERR_NO_ELEMENT_ALLOWED : cd, "", ""},
        {"open overlay alias d", MCIERR_DEVICE_NOT_INSTALLED, "", ""},
        {"open videodisc alias d", MCIERR_DEVICE_NOT_INSTALLED, "", ""},
        {"open vcr alias d", MCIERR_DEVICE_NOT_INSTALLED, "", ""},
    };
    for (const Case& c : cases) {
        // With no AVI encoder, MakeAvi returned an empty path, so the command holds an empty
        // quoted name and the case is skipped.
        if (c.open.find("\"\"") != std::string::npos) continue; // no AVI encoder here
        EXPECT_EQ(Error(c.open), c.error) << c.open;
        if (c.error == MCIERR_NONE) {
            // Capabilities are checked only after a successful open. A wave file opened as
            // mpegvideo reports a digitalvideo device without video.
            EXPECT_EQ(Send("capability d device type"), c.deviceType) << c.open;
            EXPECT_EQ(Send("capability d has video"), c.hasVideo) << c.open;
        }
        // The alias "d" is freed after every case; closing after a failed open just fails, and its
        // code is ignored.
        Send("close d");
    }
}

// An AVI film plays through the same interpreter as MPEG: its pictures go to a window
// of the device's own or into the caller's window, and WHERE and PUT place them.
TEST_F(MediaControlTest, AviVideoShowsItsPicturesWhereAsked) {
    const std::string avi = MakeAvi(Path("clip.avi"));
    if (avi.empty()) GTEST_SKIP() << "no AVI encoder";
    ASSERT_EQ(Error("open \"" + avi + "\" type avivideo alias v"), 0u);
    // 10 pictures at 25 a second: about 400 ms, within 40.
    EXPECT_NEAR(std::stoi(Send("status v length")), 400, 40); // 10 pictures at 25 a second
    // Until PUT changes it, the destination is the picture's own size, 320 × 240.
    EXPECT_EQ(Send("where v destination"), "0 0 320 240");
    EXPECT_EQ(Error("put v destination at 0 0 160 120"), 0u);
    EXPECT_EQ(Send("where v destination"), "0 0 160 120");
    EXPECT_EQ(Error("set v time format frames"), 0u);
    EXPECT_EQ(Send("status v length"), "10");
    // Back to milliseconds, so "from 200" below means halfway through the film rather than picture
    // 200.
    Send("set v time format ms");
    QWidget owner;
    owner.resize(320, 240);
    owner.show();
    // HandleOf gives the number that WINDOW expects for the widget; the device's picture then
    // becomes a child of `owner`.
    ASSERT_EQ(Error("window v handle " + std::to_string(HandleOf(&owner))), 0u);
    Send("put v destination at 4 8 160 120");
    // The only child of `owner` is the device's picture, and its geometry follows the last PUT.
    QWidget* picture = owner.findChild<QWidget*>();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->geometry(), QRect(4, 8, 160, 120));
    EXPECT_EQ(Error("play v from 200"), 0u);
    EXPECT_EQ(Send("status v mode"), "playing");
    EXPECT_EQ(WaitForMode("v", "stopped"), "stopped");
    // At the natural end, the position equals the length in the current format.
    EXPECT_EQ(Send("status v position"), Send("status v length"));
    Send("close v");
    // Closing the device removes its picture from the caller's window.
    EXPECT_FALSE(owner.findChild<QWidget*>());
}

// The CD device where GStreamer can read CDs: without a disc in the drive it opens,
// says so, and refuses to play; its time formats are the CD's.
TEST_F(MediaControlTest, CdAudioWithoutADiscIsNotReady) {
    if (!HasCdSource()) GTEST_SKIP() << "no CD source";
    ASSERT_EQ(Error("open cdaudio alias cd"), 0u);
    // The test is about an empty drive, so a disc being present ends it early.
    if (Send("status cd media present") == "true") GTEST_SKIP() << "a disc is in the drive";
    EXPECT_EQ(Send("status cd mode"), "not ready");
    EXPECT_EQ(Error("play cd"), MCIERR_DEVICE_NOT_READY);
    EXPECT_EQ(Error("status cd number of tracks"), MCIERR_DEVICE_NOT_READY);
    EXPECT_EQ(Send("capability cd can eject"), "true");
    EXPECT_EQ(Send("capability cd uses files"), "false");
    // The CD time formats are accepted here, while bytes, a wave device's format, is refused.
    EXPECT_EQ(Error("set cd time format tmsf"), 0u);
    EXPECT_EQ(Send("status cd time format"), "tmsf");
    EXPECT_EQ(Error("set cd time format bytes"), MCIERR_BAD_TIME_FORMAT);
    EXPECT_EQ(Send("info cd product"), "GStreamer CD Audio");
}

TEST_F(MediaControlTest, AudioAllOffMutesTheStreamAndOnBringsItBack) {
    std::string wav = WriteFile(Path("tone.wav"), ToneWave(300));
    ASSERT_EQ(Error("open \"" + wav + "\" type waveaudio alias a"), 0u);
    EXPECT_EQ(Send("status a audio"), "on");
    EXPECT_EQ(Error("set a audio all off"), 0u);
    EXPECT_EQ(Send("status a audio"), "off");
    // Playing does not undo "audio all off"; only "on" brings the sound back.
    EXPECT_EQ(Error("play a"), 0u); // playing does not bring the sound back
    EXPECT_EQ(Send("status a audio"), "off");
    EXPECT_EQ(Error("set a audio all on"), 0u);
    EXPECT_EQ(Send("status a audio"), "on");
}

TEST_F(MediaControlTest, EveryErrorCodeHasAText) {
    std::string text;
    for (uint32_t code : {MCIERR_INVALID_DEVICE_NAME, MCIERR_FILE_NOT_FOUND, MCIERR_DEVICE_NOT_INSTALLED,
                          MCIERR_INVALID_FILE, MCIERR_BAD_TIME_FORMAT, MCIERR_PARAM_OVERFLOW}) {
        EXPECT_TRUE(MciGetErrorString(code, text)) << code;
        EXPECT_FALSE(text.empty()) << code;
    }
    // 0 and an unknown code have no text: the call returns false.
    EXPECT_FALSE(MciGetErrorString(0, text));
    EXPECT_FALSE(MciGetErrorString(12345, text));
    // After the failing call, `text` is empty, not left holding the previous code's message.
    EXPECT_TRUE(text.empty());
}

TEST_F(MediaControlTest, MidiPlaysThroughTheSequencer) {
    std::string mid = WriteFile(Path("tiny.mid"), TinyMidi(1));
    ASSERT_EQ(Error("open \"" + mid + "\" type sequencer alias m"), 0u);
    // TinyMidi(1) lasts 500 ms; in song-pointer units the same length is 4.
    EXPECT_EQ(Send("status m length"), "500");
    EXPECT_EQ(Error("set m time format song pointer"), 0u);
    EXPECT_EQ(Send("status m length"), "4"); // one quarter note is four sixteenths
    // Bytes is a wave format and is refused by the sequencer.
    EXPECT_EQ(Error("set m time format bytes"), MCIERR_BAD_TIME_FORMAT);
    // Channels are no sequencer keyword, so the word itself is unrecognized, unlike on a wave
    // device.
    EXPECT_EQ(Error("set m channels 2"), MCIERR_UNRECOGNIZED_KEYWORD);
    Send("set m time format ms");
    // Playing from 300 leaves 200 ms to the end, after which the position is the full 500.
    Send("play m from 300");
    EXPECT_EQ(Send("status m mode"), "playing");
    EXPECT_EQ(WaitForMode("m", "stopped"), "stopped");
    EXPECT_EQ(Send("status m position"), "500");
}

TEST_F(MediaControlTest, RiffMidiFileOpensToo) {
    std::string smf = TinyMidi(1);
    std::string rmi = "RIFF";
    // The RIFF size covers "RMID" (4 bytes), the data chunk's header (8 bytes) and the MIDI bytes.
    uint32_t size = static_cast<uint32_t>(4 + 8 + smf.size());
    // Sizes in a RIFF file are 4-byte little-endian, so the low byte comes first.
    for (int i = 0; i < 4; ++i) rmi.push_back(static_cast<char>(size >> (8 * i)));
    rmi += "RMIDdata";
    for (int i = 0; i < 4; ++i) rmi.push_back(static_cast<char>(smf.size() >> (8 * i)));
    rmi += smf;
    std::string path = WriteFile(Path("tiny.rmi"), rmi);
    // With no type given, the ".rmi" extension picks the sequencer, and the wrapped file has the
    // same 500 ms length.
    ASSERT_EQ(Error("open \"" + path + "\" alias r"), 0u); // the type from the extension
    EXPECT_EQ(Send("status r length"), "500");
}

// An MP3 made with GStreamer's encoder, when the machine has one.
TEST_F(MediaControlTest, Mp3PlaysThroughMpegVideo) {
    gst_init(nullptr, nullptr);
    GstElementFactory* encoder = gst_element_factory_find("lamemp3enc");
    if (!encoder) GTEST_SKIP() << "no MP3 encoder";
    gst_object_unref(encoder);
    std::string mp3 = Path("tone.mp3");
    // 25 buffers of 1764 samples at 44100 Hz are 40 ms each, 1000 ms in all.
    std::string description =
        "audiotestsrc num-buffers=25 samplesperbuffer=1764 ! audio/x-raw,rate=44100,channels=1 ! lamemp3enc ! "
        "filesink location=\"" + mp3 + "\"";
    ASSERT_TRUE(RunPipeline(description));

    ASSERT_EQ(Error("open \"" + mp3 + "\" type MPEGVIDEO alias Song"), 0u);
    int length = std::stoi(Send("status Song length"));
    EXPECT_NEAR(length, 1000, 60); // 25 × 40 ms, give or take the encoder's padding
    EXPECT_EQ(Send("capability Song has audio"), "true");
    EXPECT_EQ(Send("capability Song has video"), "false");
    // An audio-only MPEG device has no picture to place, so WHERE fails with no window.
    EXPECT_EQ(Error("where Song destination"), MCIERR_NO_WINDOW);
    // Starting at 900 leaves about 100 ms, so the natural end comes quickly.
    Send("play Song from 900");
    EXPECT_EQ(Send("status Song mode"), "playing");
    EXPECT_EQ(WaitForMode("Song", "stopped"), "stopped");
}

// An MPEG video made with GStreamer's encoder, when the machine has one: its pictures
// go to a window of the device's own, or into the window the caller names.
TEST_F(MediaControlTest, MpegVideoShowsItsPicturesWhereAsked) {
    gst_init(nullptr, nullptr);
    GstElementFactory* encoder = gst_element_factory_find("mpeg2enc");
    if (!encoder) GTEST_SKIP() << "no MPEG video encoder";
    gst_object_unref(encoder);
    std::string mpg = Path("clip.m1v");
    std::string description = "videotestsrc num-buffers=10 ! video/x-raw,width=320,height=240,framerate=25/1 ! "
                              "mpeg2enc format=0 ! filesink location=\"" + mpg + "\"";
    ASSERT_TRUE(RunPipeline(description));

    ASSERT_EQ(Error("open \"" + mpg + "\" type mpegvideo alias v"), 0u);
    EXPECT_EQ(Send("capability v has video"), "true");
    EXPECT_EQ(Send("where v destination"), "0 0 320 240");
    EXPECT_EQ(Send("where v source"), "0 0 320 240");
    EXPECT_EQ(Error("put v destination at 0 0 480 360"), 0u);
    EXPECT_EQ(Send("where v destination"), "0 0 480 360");
    EXPECT_EQ(Error("put v destination at 0 0 158.4 118.8"), 0u); // fractions are rounded
    EXPECT_EQ(Send("where v destination"), "0 0 158 119");
    // A negative width is out of range and leaves the destination as it was.
    EXPECT_EQ(Error("put v destination at 0 0 -5 10"), MCIERR_OUTOFRANGE);
    EXPECT_EQ(Error("put v destination"), 0u); // back to the picture's own size
    EXPECT_EQ(Send("where v destination"), "0 0 320 240");

    QWidget owner;
    owner.resize(640, 480);
    owner.show();
    // A number that names no window is refused with no window before a real handle is given.
    EXPECT_EQ(Error("window v handle 999999"), MCIERR_NO_WINDOW);
    ASSERT_EQ(Error("window v handle " + std::to_string(HandleOf(&owner))), 0u);
    Send("put v destination at 10 20 160 120");
    QWidget* picture = owner.findChild<QWidget*>();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->geometry(), QRect(10, 20, 160, 120));
    // An elementary stream does not tell its length before it has been played through.
    EXPECT_EQ(Error("play v"), 0u);
    EXPECT_EQ(Send("status v mode"), "playing");
    EXPECT_EQ(WaitForMode("v", "stopped"), "stopped");
    // The length is known only after the play-through, within 80 of the 400 ms the ten pictures
    // make.
    EXPECT_NEAR(std::stoi(Send("status v length")), 400, 80);
    EXPECT_EQ(Send("status v position"), Send("status v length"));
    Send("close v");
    EXPECT_FALSE(owner.findChild<QWidget*>()); // the picture goes with its device
}

TEST_F(MediaControlTest, RecordingCapturesIntoTheDeviceAndSaves) {
    // "new" opens an empty wave device for recording, and it already reports its media as present.
    ASSERT_EQ(Error("open new type waveaudio alias r"), 0u);
    EXPECT_EQ(Send("status r media present"), "true");
    // 8000 Hz mono at 16 bits: 16000 bytes a second, with each sample frame 2 bytes wide.
    EXPECT_EQ(Error("set r channels 1 bitspersample 16 samplespersec 8000 bytespersec 16000 alignment 2"), 0u);
    // With "wait", record returns after 100 ms of capture, leaving the device stopped with a
    // length of 100.
    ASSERT_EQ(Error("record r to 100 wait"), 0u);
    EXPECT_EQ(Send("status r mode"), "stopped");
    EXPECT_EQ(Send("status r length"), "100");
    std::string saved = Path("recorded.wav");
    ASSERT_EQ(Error("save r \"" + saved + "\""), 0u);
    std::string image = ReadWholeFile(saved);
    ASSERT_GE(image.size(), 44u);
    // 100 ms at 16000 bytes a second is 1600 bytes of samples, after a 44-byte header.
    EXPECT_EQ(image.size(), 44u + 1600u); // 100 ms of 16-bit mono at 8000 Hz
    EXPECT_EQ(image.substr(0, 4), "RIFF");

    std::string wav = WriteFile(Path("tone.wav"), ToneWave(100));
    Send("open \"" + wav + "\" type waveaudio alias w");
    // Recording with "overwrite" over 0 to 50 replaces part of the 100 ms tone, so the length
    // stays 100.
    EXPECT_EQ(Error("record w from 0 to 50 overwrite wait"), 0u);
    EXPECT_EQ(Send("status w length"), "100"); // written over, not added
    EXPECT_EQ(Error("open \"" + WriteFile(Path("t.mid"), TinyMidi()) + "\" type sequencer alias s"), 0u);
    // A sequencer cannot record.
    EXPECT_EQ(Error("record s"), MCIERR_UNSUPPORTED_FUNCTION);
}

TEST_F(MediaControlTest, CommandMessagesReachTheDeviceById) {
    std::string wav = WriteFile(Path("tone.wav"), ToneWave(200));
    std::string id = Send("open \"" + wav + "\" type waveaudio alias a");
    // The open reply is the device number, and MciGetDeviceID finds it by alias in any case.
    ASSERT_EQ(MciGetDeviceID("A"), std::stoi(id));
    uint16_t device = MciGetDeviceID("a");
    // Seeking to the end needs no parameter block, so the last argument is 0.
    EXPECT_EQ(MciSendCommand(device, MCI_SEEK, MCI_SEEK_TO_END, 0), 0u);
    EXPECT_EQ(Send("status a position"), "200");
    // The test expects MCI_FROM given with no parameter block to be refused as unsupported.
    EXPECT_EQ(MciSendCommand(device, MCI_PLAY, MCI_FROM, 0), MCIERR_UNSUPPORTED_FUNCTION);
    EXPECT_EQ(MciSendCommand(device, MCI_CLOSE, 0, 0), 0u);
    // A second close of the same number fails with an invalid device ID, and the alias then maps
    // to 0.
    EXPECT_EQ(MciSendCommand(device, MCI_CLOSE, 0, 0), MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(MciGetDeviceID("a"), 0);
}

TEST_F(MediaControlTest, ReplyThatDoesNotFitTheBufferFails) {
    std::string wav = WriteFile(Path("tone.wav"), ToneWave(100));
    Send("open \"" + wav + "\" type waveaudio alias a");
    std::string reply;
    // The file's path does not fit in 5 characters, so the call fails with an overflow and leaves
    // `reply` empty; "100" fits and is returned.
    EXPECT_EQ(MciSendString("info a file", reply, 5), MCIERR_PARAM_OVERFLOW);
    EXPECT_TRUE(reply.empty());
    EXPECT_EQ(MciSendString("status a length", reply, 5), 0u);
    EXPECT_EQ(reply, "100");
}

} // namespace
} // namespace gb
