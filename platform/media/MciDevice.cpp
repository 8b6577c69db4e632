/*
 * Drives one media device through a GStreamer playbin. Open checks the file by device type: a wave
 * header, MIDI data possibly wrapped in RIFF, or a CD with no element. Load or LoadDisc then
 * builds the pipeline, prerolls it to PAUSED and measures its length, streams and picture size;
 * the transport calls seek it and change its state. The device keeps its own mode, planned play
 * end (playEnd_) and end position (atEnd_), and Poll, run first by each transport call and query,
 * updates them from the end-of-stream and error messages on the bus. FinishRecording splices
 * captured samples into the wave data, writes a temporary file and reloads it, while
 * FormatPosition and ParsePosition convert milliseconds to and from the current time format.
 */
#include "MciDevice.h"

#include "GstSupport.h"
#include "MciError.h"
#include "VideoWindow.h"
#include "WaveRecorder.h"
#include "platform/WindowHandle.h"
#include "platform/DirectorySearch.h"
#include "platform/FileReplace.h"
#include "platform/Folders.h"

#include <gst/app/gstappsink.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gb {
namespace {

// The most a wave file may hold for recording and saving (the RIFF limit).
constexpr size_t kMaxWaveBytes = 0xFFFFFFFFu;

// How long WaitForState lets a preroll or a flushing seek take before giving up: 10 seconds.
constexpr GstClockTime kPrerollTimeout = 10 * GST_SECOND;

// playbin's "flags": video, audio and software volume.
constexpr unsigned kPlayVideo = 0x1, kPlayAudio = 0x2, kSoftVolume = 0x10;

// Up to `limit` bytes from the start of `path`.
std::string ReadHead(const std::string& path, size_t limit) {
    // Opened at the end so that tellg gives the file size, which bounds the buffer when the file
    // is shorter than `limit`.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A missing or unreadable file yields an empty string.
    if (!in) return {};
    std::streamoff size = in.tellg();
    in.seekg(0);
    std::string bytes(std::min<size_t>(limit, size > 0 ? static_cast<size_t>(size) : 0), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    // Trimmed to what was actually read, so a short read leaves no trailing zero bytes.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// Open accepts only an existing regular file, so a directory or a device node gives
// MCIERR_FILE_NOT_FOUND.
bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Returns the path of a new file in the temporary folder holding `bytes`, or an empty path when it
// cannot be created or written; a file that was created but not written is removed.
std::string WriteTemporary(std::string_view bytes) {
    std::string path = CreateTempFile(TempPath(), "GBM");
    if (path.empty()) return {};
    if (!ReplaceFileContents(path, bytes)) {
        unlink(path.c_str());
        return {};
    }
    return path;
}

// Copies the picture of `sample` (BGRx) into the frame store `frames` (a
// std::shared_ptr<VideoFrames>*), on the streaming thread.
GstFlowReturn DeliverSample(GstSample* sample, gpointer frames) {
    // A null sample is let through with GST_FLOW_OK, so streaming goes on.
    if (!sample) return GST_FLOW_OK;
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    int width = 0, height = 0;
    GstMapInfo map;
    // Both dimensions must be positive and the buffer mapped before a stride can be derived;
    // otherwise the frame is dropped, and the sample is still released below.
    if (caps && buffer && gst_structure_get_int(gst_caps_get_structure(caps, 0), "width", &width) &&
        gst_structure_get_int(gst_caps_get_structure(caps, 0), "height", &height) && width > 0 && height > 0 &&
        gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        // Stride is the byte length of one row. A 320x240 BGRx frame mapped as 307200 bytes gives
        // 1280, exactly 320*4; padded rows give more, and a buffer too small for the width is
        // skipped.
        qsizetype stride = static_cast<qsizetype>(map.size) / height;
        // The QImage only wraps the mapped memory, so copy() makes a picture of its own before the
        // buffer is unmapped.
        if (stride >= static_cast<qsizetype>(width) * 4)
            DeliverVideoFrame(*static_cast<std::shared_ptr<VideoFrames>*>(frames),
                              QImage(map.data, width, height, stride, QImage::Format_RGB32).copy());
        gst_buffer_unmap(buffer, &map);
    }
    // The pulled sample belongs to this function on every path, so it is released here.
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

// Rounds to the nearest millisecond and treats negative times as 0: 1,499,999 ns gives 1 ms and
// 1,500,000 ns gives 2 ms.
int64_t ToMilliseconds(gint64 nanoseconds) { return nanoseconds < 0 ? 0 : (nanoseconds + 500000) / 1000000; }

// The drive the CD source reads by default.
constexpr const char* kCdDrive = "/dev/cdrom";

// The CD source plays the whole disc as one stream, so that positions and seeks run
// across the tracks.
void PlayWholeDisc(GstElement*, GstElement* source, gpointer) {
    // A source without a "mode" property is left as it is; one with it is set to 1.
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(source), "mode"))
        g_object_set(source, "mode", 1 /* continuous */, nullptr);
}

} // namespace

MciDevice::MciDevice(MciDeviceType type, std::string alias, uint16_t id)
    : type_(type), alias_(std::move(alias)), id_(id) {}

// The recorder is stopped first. The pipeline is disposed before the video window is reset so no
// frame arrives at a window that is gone. The temporary file is removed last, once nothing plays
// it.
MciDevice::~MciDevice() {
    recorder_.reset();
    DisposePipeline(pipeline_); // no frame arrives after this
    video_.Reset();
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

// Needs both a working GStreamer and an element registered for cdda URIs.
bool MciDevice::CdAudioInstalled() {
    return EnsureGStreamer() && gst_uri_protocol_is_supported(GST_URI_SRC, "cdda");
}

uint32_t MciDevice::Open(const std::string& path) {
    if (type_ == MciDeviceType::CdAudio) {
        // A CD device plays the disc in its drive, so any file name is refused.
        if (!path.empty()) return MCIERR_NO_ELEMENT_ALLOWED;
        if (!CdAudioInstalled()) return MCIERR_DEVICE_NOT_INSTALLED;
        // A failed LoadDisc is not an error here; NeedMedia, MediaPresent, Tracks and Mode look
        // for the disc again later.
        LoadDisc(); // an empty drive still opens
        return MCIERR_NONE;
    }
    if (path.empty()) return MCIERR_NONE; // the device alone, without a file
    if (!IsRegularFile(path)) return MCIERR_FILE_NOT_FOUND;
    // element_ keeps the name the caller gave, while `playable` may switch to a temporary copy
    // below.
    element_ = path;
    std::string playable = path;
    if (type_ == MciDeviceType::WaveAudio) {
        // Only the first MiB is read, to check the header and take the wave format; the pipeline
        // reads the whole file itself.
        auto wave = ParseWave(ReadHead(path, 1 << 20));
        if (!wave) return MCIERR_INVALID_FILE;
        wave_ = wave->format;
    } else if (type_ == MciDeviceType::Sequencer) {
        // Without a path from GeneralMidiSoundFont, the open fails with MCIERR_SEQ_NOMIDIPRESENT
        // before the file is read.
        if (GeneralMidiSoundFont().empty()) return MCIERR_SEQ_NOMIDIPRESENT;
        std::string image = ReadHead(path, 16 << 20);
        std::string_view smf = StandardMidiOf(image);
        if (smf.empty()) return MCIERR_INVALID_FILE;
        // midi_ serves the song-pointer time format, independently of the pipeline.
        midi_ = MidiTiming::Parse(smf);
        if (smf.size() != image.size()) { // a RIFF MIDI file: play the MIDI data inside it
            // The destructor deletes this file, and FinishRecording replaces it.
            temporary_ = WriteTemporary(smf);
            if (temporary_.empty()) return MCIERR_FILE_READ;
            playable = temporary_;
        }
    }
    return Load(playable);
}

uint32_t MciDevice::Load(const std::string& playable) {
    if (!EnsureGStreamer()) return MCIERR_CANNOT_LOAD_DRIVER;
    // A reload after recording discards the old pipeline before building the new one.
    DisposePipeline(pipeline_);
    pipeline_ = gst_element_factory_make("playbin", nullptr);
    if (!pipeline_) return MCIERR_CANNOT_LOAD_DRIVER;
    // playbin starts with a floating reference; sinking it gives pipeline_ an ordinary reference
    // of its own.
    gst_object_ref_sink(pipeline_);
    // A null URI means the path could not be turned into a file URI.
    gchar* uri = gst_filename_to_uri(playable.c_str(), nullptr);
    if (!uri) {
        DisposePipeline(pipeline_);
        return MCIERR_FILENAME_REQUIRED;
    }
    bool video = IsVideoDevice(type_);
    // Software volume lets "mute" act on any audio sink. Video output is enabled only for video
    // devices, so pictures in a wave or MIDI file are not shown.
    g_object_set(pipeline_, "uri", uri, "flags", kPlayAudio | kSoftVolume | (video ? kPlayVideo : 0u), "mute",
                 gboolean(muted_), nullptr);
    g_free(uri);
    if (GstElement* sink = MakeAudioSink()) g_object_set(pipeline_, "audio-sink", sink, nullptr);
    if (video) {
        if (GstElement* sink = MakeVideoSink()) g_object_set(pipeline_, "video-sink", sink, nullptr);
    }
    // playbin emits element-setup for each element it creates, so SetUpMidiDecoder sees every one
    // of them.
    g_signal_connect(pipeline_, "element-setup", G_CALLBACK(SetUpMidiDecoder), nullptr);
    // Going to PAUSED prerolls the pipeline, so a file GStreamer cannot decode fails here with
    // MCIERR_INVALID_FILE.
    if (gst_element_set_state(pipeline_, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE || !WaitForState()) {
        DisposePipeline(pipeline_);
        return MCIERR_INVALID_FILE;
    }
    // Set only after a successful preroll, so FinishRecording and Save read the file the pipeline
    // actually plays.
    playable_ = playable;
    MeasureLength();
    // HasAudio reports true only while this count is above 0 or there is no pipeline.
    g_object_get(pipeline_, "n-audio", &audioStreams_, nullptr);
    int videoStreams = 0;
    g_object_get(pipeline_, "n-video", &videoStreams, nullptr);
    videoWidth_ = videoHeight_ = 0;
    // Picture size and frame rate come from the negotiated caps of the first video stream.
    if (videoStreams > 0) {
        GstPad* pad = nullptr;
        g_signal_emit_by_name(pipeline_, "get-video-pad", 0, &pad);
        if (pad) {
            if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
                GstStructure* s = gst_caps_get_structure(caps, 0);
                gst_structure_get_int(s, "width", &videoWidth_);
                gst_structure_get_int(s, "height", &videoHeight_);
                int num = 0, den = 1;
                if (gst_structure_get_fraction(s, "framerate", &num, &den) && den > 0)
                    framesPerSecond_ = static_cast<double>(num) / den;
                gst_caps_unref(caps);
            }
            gst_object_unref(pad);
        }
    }
    // Each load resets the destination to the natural picture size, 0x0 without video.
    destination_ = NaturalRect();
    // The window is created on the first load that finds pictures and then kept across reloads;
    // its caption is the file name after the last '/'.
    if (videoWidth_ > 0 && !video_) {
        QString caption = QString::fromStdString(element_);
        video_.Reset(new VideoWindow(frames_, caption.mid(caption.lastIndexOf('/') + 1)));
    }
    PlaceVideo();
    // Freshly loaded media is stopped at 0, and the next play runs to its end.
    StoppedAtStart();
    return MCIERR_NONE;
}

// Reads the disc in the drive into a pipeline of the whole disc; false when there is
// no disc that can be played (or no drive).
bool MciDevice::LoadDisc() {
    // An already loaded disc is reused, so the frequent calls from Mode, Tracks and NeedMedia are
    // cheap; the drive is read again only while there is no pipeline, such as after SetDoor
    // ejects.
    if (pipeline_) return true;
    if (!EnsureGStreamer()) return false;
    pipeline_ = gst_element_factory_make("playbin", nullptr);
    if (!pipeline_) return false;
    gst_object_ref_sink(pipeline_);
    g_object_set(pipeline_, "uri", "cdda://1", "flags", kPlayAudio | kSoftVolume, "mute", gboolean(muted_), nullptr);
    if (GstElement* sink = MakeAudioSink()) g_object_set(pipeline_, "audio-sink", sink, nullptr);
    g_signal_connect(pipeline_, "source-setup", G_CALLBACK(PlayWholeDisc), nullptr);
    // Without a playable disc, both the pipeline and any old track list are dropped.
    if (gst_element_set_state(pipeline_, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE || !WaitForState()) {
        DisposePipeline(pipeline_);
        cd_.reset();
        return false;
    }
    // A CD device has no file, so recording and Save have nothing to read from.
    element_.clear();
    playable_.clear();
    MeasureLength();
    // A disc counts as one audio stream; n-audio is not queried.
    audioStreams_ = 1;
    // The table of contents is read from the bus after the preroll, when the source has posted it.
    ReadTracks();
    StoppedAtStart();
    return true;
}

// A parser may know the length only a moment after the preroll (an MP3 without a
// header of its length is measured from its first frames).
void MciDevice::MeasureLength() {
    lengthKnown_ = false;
    length_ = 0;
    // Up to 100 tries 10 ms apart, about one second at most; if all fail, Poll keeps asking, and a
    // play that reaches its end sets the length.
    for (int tries = 0; tries < 100 && !QueryLength(); ++tries) g_usleep(10000);
}

void MciDevice::StoppedAtStart() {
    mode_ = MciMode::Stopped;
    atEnd_.reset();
    // -1 tells Poll to take the end of the stream, wherever it turns out to be.
    playEnd_ = lengthKnown_ ? length_ : -1;
}

// The tracks from the table of contents the CD source announces, as times from the
// beginning of the first track.
void MciDevice::ReadTracks() {
    CdTracks tracks;
    tracks.length = length_;
    GstBus* bus = gst_element_get_bus(pipeline_);
    // Every pending TOC message is drained, and each one found replaces the list, so the last one
    // posted wins.
    while (GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_TOC)) {
        GstToc* toc = nullptr;
        gst_message_parse_toc(message, &toc, nullptr);
        if (toc) {
            tracks.starts.clear();
            for (GList* e = gst_toc_get_entries(toc); e; e = e->next) {
                gint64 start = 0, stop = 0;
                // Entries without start and stop times are left out.
                if (gst_toc_entry_get_start_stop_times(static_cast<GstTocEntry*>(e->data), &start, &stop))
                    tracks.starts.push_back(ToMilliseconds(start));
            }
            gst_toc_unref(toc);
        }
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    // With no table of contents, the disc is treated as one track beginning at 0.
    if (tracks.starts.empty()) tracks.starts.push_back(0);
    // Sorting and then subtracting the first start puts track 1 at 0: starts of 2000, 185000 and
    // 410000 ms become 0, 183000 and 408000.
    std::sort(tracks.starts.begin(), tracks.starts.end());
    const int64_t first = tracks.starts.front();
    for (int64_t& start : tracks.starts) start -= first;
    cd_ = tracks;
}

bool MciDevice::MediaPresent() {
    if (type_ == MciDeviceType::CdAudio) return LoadDisc();
    // A wave device can record without a file, so it always counts as having media; other non-CD
    // devices need a loaded pipeline.
    return pipeline_ != nullptr || type_ == MciDeviceType::WaveAudio;
}

const CdTracks* MciDevice::Tracks() {
    if (type_ != MciDeviceType::CdAudio || !LoadDisc()) return nullptr;
    return cd_ ? &*cd_ : nullptr;
}

uint32_t MciDevice::NeedMedia() {
    if (pipeline_) return MCIERR_NONE;
    if (type_ == MciDeviceType::CdAudio) return LoadDisc() ? MCIERR_NONE : MCIERR_DEVICE_NOT_READY;
    // A non-CD device opened without a file has nothing to play or seek.
    return MCIERR_NONAPPLICABLE_FUNCTION;
}

uint32_t MciDevice::SetDoor(bool open) {
    if (type_ != MciDeviceType::CdAudio) return MCIERR_UNSUPPORTED_FUNCTION;
    if (open) { // the disc leaves with the tray
        // The pipeline is dropped before the tray moves, and the next command that needs media
        // runs LoadDisc again.
        DisposePipeline(pipeline_);
        cd_.reset();
        mode_ = MciMode::Stopped;
    }
    // O_NONBLOCK lets the drive open even without a disc; failing to open it or move the tray
    // gives MCIERR_HARDWARE.
    int drive = ::open(kCdDrive, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (drive < 0) return MCIERR_HARDWARE;
    const bool done = ioctl(drive, open ? CDROMEJECT : CDROMCLOSETRAY, 0) == 0;
    ::close(drive);
    return done ? MCIERR_NONE : MCIERR_HARDWARE;
}

void MciDevice::SetAudio(bool on) {
    // muted_ is kept so Load and LoadDisc set it on every new pipeline.
    muted_ = !on;
    if (pipeline_) g_object_set(pipeline_, "mute", gboolean(muted_), nullptr);
}

bool MciDevice::AudioOn() const {
    if (!pipeline_) return !muted_;
    gboolean mute = FALSE;
    // While there is a pipeline, its own mute property gives the answer.
    g_object_get(pipeline_, "mute", &mute, nullptr);
    return !mute;
}

// Waits until the pipeline has reached the state it was sent to (a seek or a
// preroll); false on an error or when it does not get there in time.
bool MciDevice::WaitForState() {
    GstStateChangeReturn result = gst_element_get_state(pipeline_, nullptr, nullptr, kPrerollTimeout);
    // ASYNC after the timeout means the change is still pending, which counts as failure.
    if (result == GST_STATE_CHANGE_FAILURE || result == GST_STATE_CHANGE_ASYNC) return false;
    GstBus* bus = gst_element_get_bus(pipeline_);
    // An error posted during the change fails it even when the state was reached; popping the
    // error also keeps Poll from seeing it later.
    GstMessage* error = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    gst_object_unref(bus);
    if (error) {
        gst_message_unref(error);
        return false;
    }
    return true;
}

bool MciDevice::QueryLength() {
    gint64 duration = -1;
    // A failed or negative duration leaves length_ and lengthKnown_ as they were.
    if (!pipeline_ || !gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &duration) || duration < 0) return false;
    length_ = ToMilliseconds(duration);
    lengthKnown_ = true;
    return true;
}

// Reads what the pipeline has reported since the last look: the end of the play, or
// an error, which ends it too.
void MciDevice::Poll() {
    // While a recorder exists the pipeline is not read. A recording with an end finishes once
    // enough bytes are captured: 1000 to 3000 ms at 176400 bytes/s needs 352800 bytes.
    if (recorder_) {
        if (mode_ == MciMode::Recording && recordTo_) {
            int64_t wanted = (*recordTo_ - recordFrom_) * wave_.bytesPerSec / 1000;
            if (static_cast<int64_t>(recorder_->Captured()) >= wanted) FinishRecording();
        }
        return;
    }
    if (!pipeline_) return;
    if (!lengthKnown_) QueryLength();
    GstBus* bus = gst_element_get_bus(pipeline_);
    // Both EOS and ERROR are drained, so one look handles every such message posted since the
    // last.
    while (GstMessage* message =
               gst_bus_pop_filtered(bus, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
        // Messages arriving while no play is running are discarded.
        if (mode_ == MciMode::Playing || mode_ == MciMode::Paused) {
            int64_t reached = QueryPosition();
            // Paused rather than set to a lower state, so the pipeline stays prerolled for the
            // next seek or play.
            gst_element_set_state(pipeline_, GST_STATE_PAUSED);
            mode_ = MciMode::Stopped;
            bool end = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
            if (end && !lengthKnown_ && playEnd_ < 0) { // played to the end: now the length is known
                length_ = reached;
                lengthKnown_ = true;
            }
            // On EOS the position is pinned to the planned end, playEnd_ or else the length; on an
            // error it is where the play got to.
            atEnd_ = end ? (playEnd_ >= 0 ? playEnd_ : length_) : reached;
        }
        gst_message_unref(message);
    }
    gst_object_unref(bus);
}

int64_t MciDevice::QueryPosition() {
    gint64 position = 0;
    if (!pipeline_ || !gst_element_query_position(pipeline_, GST_FORMAT_TIME, &position)) return 0;
    int64_t ms = ToMilliseconds(position);
    // Clamped into [0, length_] once the length is known, so a reported 12345 ms against a length
    // of 12000 gives 12000.
    return lengthKnown_ ? std::clamp<int64_t>(ms, 0, length_) : std::max<int64_t>(ms, 0);
}

MciMode MciDevice::Mode() {
    // A CD device without a playable disc reports NotReady, and each call looks for the disc
    // again.
    if (type_ == MciDeviceType::CdAudio && !LoadDisc()) return MciMode::NotReady;
    Poll();
    return mode_;
}

int64_t MciDevice::Position() {
    Poll();
    if (mode_ == MciMode::Recording && recorder_)
        return recordFrom_ + static_cast<int64_t>(recorder_->Captured()) * 1000 / std::max<uint32_t>(wave_.bytesPerSec, 1);
    // After a play has ended, the stored end position is reported, not the pipeline's.
    if (atEnd_) return *atEnd_;
    return QueryPosition();
}

bool MciDevice::SeekPipeline(int64_t start, std::optional<int64_t> stop) {
    // FLUSH discards queued data and ACCURATE seeks to the exact time rather than to a keyframe;
    // with no stop, the play runs to the stream's end.
    gboolean done = gst_element_seek(pipeline_, 1.0, GST_FORMAT_TIME,
                                     static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                     GST_SEEK_TYPE_SET, start * GST_MSECOND, GST_SEEK_TYPE_SET,
                                     stop ? *stop * GST_MSECOND : GST_CLOCK_TIME_NONE);
    // The flushing seek makes the paused pipeline preroll again, and waiting here completes it
    // before the caller sets PLAYING.
    return done && WaitForState();
}

uint32_t MciDevice::Play(std::optional<int64_t> from, std::optional<int64_t> to, bool wait) {
    Poll();
    if (recorder_) FinishRecording();
    if (uint32_t error = NeedMedia()) return error;
    // Without `from`, the play continues from the current position, which after a finished play is
    // the stored end.
    int64_t start = from ? *from : Position();
    // stop is -1 when neither `to` nor a known length gives an end.
    int64_t stop = to ? *to : lengthKnown_ ? length_ : -1;
    if (lengthKnown_ && (start > length_ || stop > length_)) return MCIERR_OUTOFRANGE;
    if (stop >= 0 && start > stop) return MCIERR_OUTOFRANGE;
    // Paused first, so the seek runs on a prerolled pipeline.
    gst_element_set_state(pipeline_, GST_STATE_PAUSED);
    // Only an explicit `to` becomes the seek stop; an end taken from the length is left open, so
    // the stream runs to its own end.
    if (!SeekPipeline(start, to)) return MCIERR_DRIVER;
    playEnd_ = stop;
    if (start == stop) { // nothing left to play: the play has ended already
        mode_ = MciMode::Stopped;
        atEnd_ = stop;
        return MCIERR_NONE;
    }
    atEnd_.reset();
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) return MCIERR_DRIVER;
    mode_ = MciMode::Playing;
    // A window without a parent widget is shown as a top-level window when play starts.
    if (video_ && !video_->parentWidget()) video_->show();
    if (wait) {
        GstBus* bus = gst_element_get_bus(pipeline_);
        // Blocks on the bus for the play's length plus 5 seconds, for example 10000 ms for a play
        // from 2000 to 7000, or without limit when the end is unknown; the message is consumed
        // here instead of by Poll.
        GstMessage* message =
            gst_bus_timed_pop_filtered(bus, stop >= 0 ? static_cast<GstClockTime>(stop - start + 5000) * GST_MSECOND
                                                      : GST_CLOCK_TIME_NONE,
                                       static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        gst_object_unref(bus);
        gst_element_set_state(pipeline_, GST_STATE_PAUSED);
        mode_ = MciMode::Stopped;
        int64_t reached = QueryPosition();
        bool end = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
        // Reaching the end without a planned stop also gives the length.
        if (end && stop < 0) {
            length_ = reached;
            lengthKnown_ = true;
        }
        // A timeout or an error leaves the device at the position it reached.
        atEnd_ = end ? (stop >= 0 ? stop : length_) : reached;
        if (message) gst_message_unref(message);
    }
    return MCIERR_NONE;
}

uint32_t MciDevice::Pause() {
    Poll();
    // From Stopped or Paused nothing changes, and the call still succeeds.
    if (mode_ == MciMode::Playing) {
        gst_element_set_state(pipeline_, GST_STATE_PAUSED);
        mode_ = MciMode::Paused;
    } else if (mode_ == MciMode::Recording) {
        // A paused recording keeps recorder_, which is how Resume tells it apart from a paused
        // play.
        recorder_->Pause();
        mode_ = MciMode::Paused;
    }
    return MCIERR_NONE;
}

uint32_t MciDevice::Resume() {
    Poll();
    if (mode_ != MciMode::Paused) return MCIERR_NONE;
    if (recorder_) {
        recorder_->Resume();
        mode_ = MciMode::Recording;
    } else {
        gst_element_set_state(pipeline_, GST_STATE_PLAYING);
        mode_ = MciMode::Playing;
    }
    return MCIERR_NONE;
}

uint32_t MciDevice::Stop() {
    Poll();
    if (recorder_) {
        // Stopping a recording, even a paused one, finishes it and loads the result.
        FinishRecording();
    } else if (mode_ != MciMode::Stopped) {
        // The position is stored before pausing, so Position reports where the play stopped.
        atEnd_ = QueryPosition();
        gst_element_set_state(pipeline_, GST_STATE_PAUSED);
        mode_ = MciMode::Stopped;
    }
    return MCIERR_NONE;
}

uint32_t MciDevice::Seek(int64_t position) {
    Poll();
    if (recorder_) FinishRecording();
    if (uint32_t error = NeedMedia()) return error;
    // A position equal to the length is allowed and leaves the device at its end.
    if (position < 0 || (lengthKnown_ && position > length_)) return MCIERR_OUTOFRANGE;
    gst_element_set_state(pipeline_, GST_STATE_PAUSED);
    if (!SeekPipeline(position, std::nullopt)) return MCIERR_DRIVER;
    mode_ = MciMode::Stopped;
    // A seek drops any planned stop, so the next play runs to the end unless it is given a `to`.
    playEnd_ = lengthKnown_ ? length_ : -1;
    atEnd_.reset();
    if (lengthKnown_ && position == length_) atEnd_ = position;
    return MCIERR_NONE;
}

uint32_t MciDevice::Record(std::optional<int64_t> from, std::optional<int64_t> to, bool insert, bool wait) {
    if (type_ != MciDeviceType::WaveAudio) return MCIERR_UNSUPPORTED_FUNCTION;
    Poll();
    if (recorder_) FinishRecording();
    // Without `from`, recording starts at the current position.
    int64_t start = from ? *from : Position();
    if (start > length_ || (to && *to < start)) return MCIERR_OUTOFRANGE;
    if (!IsRecordableFormat(wave_)) return MCIERR_WAVE_INPUTSUNSUITABLE;
    // Playback is paused while recording.
    if (pipeline_) gst_element_set_state(pipeline_, GST_STATE_PAUSED);
    auto recorder = std::make_unique<WaveRecorder>(wave_);
    // recorder_ is set only after the recorder has started, so a failed start changes no state.
    if (!recorder->Start()) return MCIERR_WAVE_INPUTSUNSUITABLE;
    recorder_ = std::move(recorder);
    recordFrom_ = start;
    recordTo_ = to;
    recordInsert_ = insert;
    mode_ = MciMode::Recording;
    // A waiting record needs an end. It checks every millisecond for at most 60000 spins, about a
    // minute, and then finishes with whatever was captured.
    if (wait && to) {
        int64_t wanted = (*to - start) * wave_.bytesPerSec / 1000;
        for (int spins = 0; static_cast<int64_t>(recorder_->Captured()) < wanted && spins < 60000; ++spins)
            g_usleep(1000);
        FinishRecording();
    }
    return MCIERR_NONE;
}

// Puts the captured samples into the device's wave data at the recording position
// (inserted or written over the samples there) and plays from the result from now on.
void MciDevice::FinishRecording() {
    if (!recorder_) return;
    std::string captured = recorder_->Finish();
    // Cleared before the work below, because Seek at the end calls FinishRecording whenever
    // recorder_ is set.
    recorder_.reset();
    const size_t align = std::max<uint16_t>(wave_.blockAlign, 1);
    if (recordTo_) {
        // Capture beyond the requested end is cut off.
        size_t wanted = static_cast<size_t>((*recordTo_ - recordFrom_) * wave_.bytesPerSec / 1000);
        if (captured.size() > wanted) captured.resize(wanted);
    }
    // Rounded down to whole blocks: with blockAlign 4, 1003 bytes become 1000.
    captured.resize(captured.size() / align * align);
    // The existing samples come from the file the pipeline plays; a device without one starts from
    // empty data.
    std::string old = playable_.empty() ? std::string() : ReadHead(playable_, kMaxWaveBytes);
    std::string data;
    if (auto wave = ParseWave(old)) data.assign(wave->data);
    // The byte offset of recordFrom_ is rounded down to a block and capped at the end of the data,
    // so recording past the last sample appends.
    size_t at = std::min(static_cast<size_t>(recordFrom_ * wave_.bytesPerSec / 1000) / align * align, data.size());
    // Insert shifts the later samples; overwrite replaces as many bytes as were captured and
    // lengthens the data when the capture runs past its end.
    if (recordInsert_) data.insert(at, captured);
    else data.replace(at, std::min(captured.size(), data.size() - at), captured);
    std::string file = WriteTemporary(BuildWave(wave_, data));
    mode_ = MciMode::Stopped;
    // When the file cannot be written, the old media stays loaded.
    if (file.empty()) return;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_ = file;
    // The time format is saved and set again after the reload.
    MciTimeFormat format = timeFormat_;
    if (Load(file) == MCIERR_NONE) {
        timeFormat_ = format;
        // Stops at the end of the new samples: 176400 bytes placed at offset 176400 with 176400
        // bytes/s gives 2000 ms, capped at the new length.
        int64_t end = static_cast<int64_t>((at + captured.size()) * 1000 / std::max<uint32_t>(wave_.bytesPerSec, 1));
        Seek(std::min(end, length_));
    }
}

uint32_t MciDevice::Save(const std::string& path) {
    if (type_ != MciDeviceType::WaveAudio) return MCIERR_UNSUPPORTED_FUNCTION;
    Poll();
    if (recorder_) FinishRecording();
    if (path.empty()) return MCIERR_FILENAME_REQUIRED;
    // Without a file, a header of wave_ with no samples is saved; otherwise the bytes of the file
    // being played, recordings included.
    std::string image = playable_.empty() ? BuildWave(wave_, {}) : ReadHead(playable_, kMaxWaveBytes);
    return ReplaceFileContents(path, image) ? MCIERR_NONE : MCIERR_FILE_NOT_SAVED;
}

// The sink of the pictures: frames in the screen's pixel format, handed to the video
// window as they become due.
GstElement* MciDevice::MakeVideoSink() {
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (!sink) return nullptr;
    // Each sink gets a new frame store, and its callbacks hold their own shared_ptr to it.
    frames_ = std::make_shared<VideoFrames>();
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
    // sync hands frames over at their presentation time; at most two wait in the queue, and older
    // ones are dropped when delivery falls behind.
    g_object_set(sink, "caps", caps, "sync", TRUE, "max-buffers", 2u, "drop", TRUE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* appsink, gpointer data) {
        return DeliverSample(gst_app_sink_pull_sample(appsink), data);
    };
    callbacks.new_preroll = [](GstAppSink* appsink, gpointer data) {
        return DeliverSample(gst_app_sink_pull_preroll(appsink), data); // the first picture, before PLAY
    };
    // The heap copy of the shared_ptr is deleted by the destroy notify when the sink releases its
    // callbacks.
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new std::shared_ptr<VideoFrames>(frames_),
                               [](gpointer data) { delete static_cast<std::shared_ptr<VideoFrames>*>(data); });
    return sink;
}

void MciDevice::PlaceVideo() {
    if (!video_) return;
    // Window handle 0 puts the video in a window of its own.
    QWidget* parent = window_ ? WidgetOf(window_) : nullptr;
    video_->Place(parent, QRect(destination_.left, destination_.top, destination_.width, destination_.height));
}

uint32_t MciDevice::SetDestination(const MciRect& rect) {
    if (!HasVideo()) return MCIERR_NO_WINDOW;
    destination_ = rect;
    PlaceVideo();
    return MCIERR_NONE;
}

uint32_t MciDevice::SetWindow(std::intptr_t handle) {
    // A nonzero handle must name a known widget; 0 returns to the device's own window.
    if (handle != 0 && !WidgetOf(handle)) return MCIERR_NO_WINDOW;
    window_ = handle;
    PlaceVideo();
    return MCIERR_NONE;
}

bool MciDevice::Supports(MciTimeFormat format) const {
    switch (format) {
    case MciTimeFormat::Milliseconds: return true;
    case MciTimeFormat::Bytes:
    case MciTimeFormat::Samples: return type_ == MciDeviceType::WaveAudio;
    // Song pointers need parsed MIDI timing, or no file loaded yet.
    case MciTimeFormat::SongPointer: return type_ == MciDeviceType::Sequencer && (midi_ || !pipeline_);
    case MciTimeFormat::Frames: return IsVideoDevice(type_) && framesPerSecond_ > 0;
    case MciTimeFormat::Msf:
    case MciTimeFormat::Tmsf: return type_ == MciDeviceType::CdAudio;
    }
    return false;
}

std::string MciDevice::FormatPosition(int64_t ms) const {
    int64_t value = ms;
    switch (timeFormat_) {
    case MciTimeFormat::Milliseconds: break;
    case MciTimeFormat::Bytes: {
        int64_t align = std::max<uint16_t>(wave_.blockAlign, 1);
        // Bytes are rounded down to whole blocks: 1001 ms at 176400 bytes/s with blockAlign 4
        // gives 176576.
        value = ms * wave_.bytesPerSec / 1000 / align * align;
        break;
    }
    case MciTimeFormat::Samples: value = ms * wave_.samplesPerSec / 1000; break;
    case MciTimeFormat::SongPointer: value = midi_ ? static_cast<int64_t>(midi_->SongPointerAt(static_cast<double>(ms))) : 0; break;
    // Whole frames elapsed: 1000 ms at 29.97 fps gives 29.
    case MciTimeFormat::Frames: value = static_cast<int64_t>(std::floor(static_cast<double>(ms) * framesPerSecond_ / 1000.0)); break;
    // Without a disc, an empty track list does the formatting.
    case MciTimeFormat::Msf: return cd_.value_or(CdTracks{}).FormatMsf(ms);
    case MciTimeFormat::Tmsf: return cd_.value_or(CdTracks{}).FormatTmsf(ms);
    }
    return std::to_string(value);
}

std::optional<int64_t> MciDevice::ParsePosition(const std::string& text) const {
    if (timeFormat_ == MciTimeFormat::Msf) return cd_.value_or(CdTracks{}).ParseMsf(text);
    if (timeFormat_ == MciTimeFormat::Tmsf) return cd_.value_or(CdTracks{}).ParseTmsf(text);
    // Only 1 to 10 decimal digits are accepted, with no sign or spaces, which keeps the
    // conversions below within int64.
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    switch (timeFormat_) {
    case MciTimeFormat::Milliseconds: return value;
    // Converted to milliseconds, rounding down: 176400 bytes at 176400 bytes/s gives 1000; an
    // unset rate gives 0.
    case MciTimeFormat::Bytes: return wave_.bytesPerSec ? value * 1000 / wave_.bytesPerSec : 0;
    case MciTimeFormat::Samples: return wave_.samplesPerSec ? value * 1000 / wave_.samplesPerSec : 0;
    case MciTimeFormat::SongPointer:
        return midi_ ? static_cast<int64_t>(std::llround(midi_->MillisecondsAtSongPointer(static_cast<uint64_t>(value)))) : 0;
    case MciTimeFormat::Frames:
        // Frames are rounded to the nearest millisecond: frame 30 at 29.97 fps gives 1001.
        return framesPerSecond_ > 0 ? static_cast<int64_t>(std::llround(static_cast<double>(value) * 1000.0 / framesPerSecond_)) : 0;
    case MciTimeFormat::Msf:
    case MciTimeFormat::Tmsf: break;
    }
    return std::nullopt;
}

} // namespace gb
