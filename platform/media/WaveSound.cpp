/*
 * Plays integer PCM wave audio through a GStreamer pipeline of appsrc, audioconvert, audioresample
 * and the platform audio sink, with the samples pushed in timestamped chunks from the streaming
 * thread. The one asynchronous sound lives in a program-state slot: replacing or resetting it
 * destroys the Sound, which disposes its pipeline. A synchronous sound is a local that blocks
 * until its end and is then destroyed. File playback reads the whole file into memory, then takes
 * the same path as an in-memory image. Start must succeed before Ended or WaitForEnd mean
 * anything.
 */
#include "WaveSound.h"

#include "platform/ProgramState.h"

#include "GstSupport.h"
#include "WaveFile.h"

#include <gst/app/gstappsrc.h>

#include <fstream>
#include <memory>

namespace gb {
namespace {

// Files larger than this (64 << 20 = 67,108,864 bytes) are refused rather than read.
constexpr size_t kMaxSoundFile = 64u << 20;

// One playing sound: its samples and the pipeline that feeds them to the audio sink.
class Sound {
public:
    Sound(const WaveFormat& format, std::string_view samples, bool loop)
        : format_(format), samples_(samples), loop_(loop) {}
    ~Sound() { DisposePipeline(pipeline_); }

    bool Start() {
        // Raw format names for GStreamer: 8-bit wave samples are unsigned, wider ones signed
        // little-endian; any other depth yields null and fails below.
        const char* sampleFormat = format_.bitsPerSample == 8    ? "U8"
                                   : format_.bitsPerSample == 16 ? "S16LE"
                                   : format_.bitsPerSample == 24 ? "S24LE"
                                   : format_.bitsPerSample == 32 ? "S32LE"
                                                                 : nullptr;
        // Format tag 1 is integer PCM; any other encoding, zero channels, zero rate or no samples
        // fails before a pipeline exists.
        if (format_.formatTag != 1 || !sampleFormat || format_.channels == 0 || format_.samplesPerSec == 0 ||
            samples_.empty() || !EnsureGStreamer())
            return false;
        // One frame is one sample for every channel, e.g. 16-bit stereo gives 2 * 2 = 4 bytes.
        frameBytes_ = static_cast<size_t>(format_.channels) * (format_.bitsPerSample / 8);
        // Drops a trailing partial frame, e.g. 10 bytes with 4-byte frames keeps 8, so every chunk
        // pushed holds whole frames.
        samples_.resize(samples_.size() / frameBytes_ * frameBytes_);
        if (samples_.empty()) return false;
        pipeline_ = gst_pipeline_new(nullptr);
        // Takes the floating reference, so pipeline_ holds the pipeline until the destructor
        // disposes it, even when Start fails later.
        gst_object_ref_sink(pipeline_);
        GstElement* source = gst_element_factory_make("appsrc", nullptr);
        GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
        GstElement* resample = gst_element_factory_make("audioresample", nullptr);
        GstElement* sink = MakeAudioSink();
        // On failure the elements are not yet in the bin, so each one created is released here.
        if (!source || !convert || !resample || !sink) {
            for (GstElement* e : {source, convert, resample, sink})
                if (e) gst_object_unref(e);
            return false;
        }
        GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, sampleFormat, "rate", G_TYPE_INT,
                                            static_cast<int>(format_.samplesPerSec), "channels", G_TYPE_INT,
                                            static_cast<int>(format_.channels), "layout", G_TYPE_STRING,
                                            "interleaved", nullptr);
        // Time format makes appsrc read the buffer timestamps set in NeedData as nanoseconds.
        g_object_set(source, "caps", caps, "format", GST_FORMAT_TIME, nullptr);
        gst_caps_unref(caps);
        GstAppSrcCallbacks callbacks{};
        callbacks.need_data = &Sound::NeedData;
        // The callback gets this Sound as user data, so the object must keep its address while the
        // pipeline runs; callers hold it by unique_ptr and move only the pointer.
        gst_app_src_set_callbacks(GST_APP_SRC(source), &callbacks, this, nullptr);
        gst_bin_add_many(GST_BIN(pipeline_), source, convert, resample, sink, nullptr);
        // After gst_bin_add_many the bin owns the elements, so a failed link needs no unref here.
        return gst_element_link_many(source, convert, resample, sink, nullptr) &&
               gst_element_set_state(pipeline_, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    }

    // True once the sound has played to its end (or failed).
    bool Ended() {
        // A sound whose Start never built a pipeline counts as ended.
        if (ended_ || !pipeline_) return true;
        GstBus* bus = gst_element_get_bus(pipeline_);
        // Non-blocking: either end of stream or an error ends the sound.
        GstMessage* message = gst_bus_pop_filtered(bus, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        gst_object_unref(bus);
        if (message) {
            gst_message_unref(message);
            ended_ = true;
        }
        return ended_;
    }

    // Blocks until the end of a sound that does not loop.
    void WaitForEnd() {
        // Expected length, e.g. 176,400 bytes of 4-byte frames at 44,100 Hz gives 1000 ms; the
        // wait allows 3000 ms more before giving up.
        uint64_t milliseconds = samples_.size() * 1000 / (frameBytes_ * format_.samplesPerSec);
        GstBus* bus = gst_element_get_bus(pipeline_);
        GstMessage* message = gst_bus_timed_pop_filtered(bus, (milliseconds + 3000) * GST_MSECOND,
                                                         static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        gst_object_unref(bus);
        if (message) gst_message_unref(message);
        ended_ = true;
    }

private:
    // Runs on the streaming thread: pushes the next piece of the samples, from the start
    // again when looping.
    static void NeedData(GstAppSrc* source, guint, gpointer self) {
        auto* sound = static_cast<Sound*>(self);
        if (sound->offset_ >= sound->samples_.size()) {
            if (!sound->loop_) {
                gst_app_src_end_of_stream(source);
                return;
            }
            sound->offset_ = 0;
        }
        // At most 2048 frames per push, e.g. 8192 bytes for 4-byte frames; the last chunk of a
        // pass may be smaller.
        size_t chunk = std::min<size_t>(sound->samples_.size() - sound->offset_, sound->frameBytes_ * 2048);
        GstBuffer* buffer = gst_buffer_new_memdup(sound->samples_.data() + sound->offset_, chunk);
        uint64_t frames = chunk / sound->frameBytes_;
        // Timestamps follow the frames pushed in total, not the offset, so they keep rising across
        // loops: after 2048 frames at 44,100 Hz the next PTS is about 46.4 ms.
        GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(sound->framesPushed_, GST_SECOND, sound->format_.samplesPerSec);
        GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(frames, GST_SECOND, sound->format_.samplesPerSec);
        sound->framesPushed_ += frames;
        sound->offset_ += chunk;
        gst_app_src_push_buffer(source, buffer);
    }

    WaveFormat format_;
    std::string samples_;
    bool loop_;
    size_t frameBytes_ = 1;
    // Byte position of the next chunk in samples_; reset to 0 when a looping sound wraps.
    size_t offset_ = 0;
    uint64_t framesPushed_ = 0;
    GstElement* pipeline_ = nullptr;
    bool ended_ = false;
};

// The sound playing now, a part of the program's state.
struct PlayingSound {
    std::unique_ptr<Sound> sound;
};
// The asynchronous sound; resetting this pointer stops it by destroying its pipeline.
std::unique_ptr<Sound>& Current() { return ProgramPart<PlayingSound>().sound; }

std::string ReadSoundFile(const std::string& path) {
    // Opening at the end lets tellg report the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<size_t>(size) > kMaxSoundFile) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    // Keeps only the bytes actually read, in case fewer arrived than the size promised.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

} // namespace

bool IsWaveSoundPlaying() { return Current() && !Current()->Ended(); }

void StopWaveSound() { Current().reset(); }

bool PlayWaveImage(std::string_view image, uint32_t flags) {
    // With SND_NOSTOP a sound still playing wins and the request fails; otherwise the current
    // sound is stopped first.
    if ((flags & SND_NOSTOP) && IsWaveSoundPlaying()) return false;
    StopWaveSound();
    auto wave = ParseWave(image);
    if (!wave) return false;
    // Looping is honoured only when asynchronous, since a synchronous looping sound would never
    // end.
    bool async = flags & SND_ASYNC;
    auto sound = std::make_unique<Sound>(wave->format, wave->data, async && (flags & SND_LOOP));
    if (!sound->Start()) return false;
    // A synchronous sound stays local and is destroyed on return, after its end or the timeout.
    if (!async) {
        sound->WaitForEnd();
        return true;
    }
    // Only a sound that started is kept as the current one.
    Current() = std::move(sound);
    return true;
}

bool PlayWaveFile(const std::string& path, uint32_t flags) {
    // An empty path stops the current sound and counts as success.
    if (path.empty()) {
        StopWaveSound();
        return true;
    }
    if ((flags & SND_NOSTOP) && IsWaveSoundPlaying()) return false;
    std::string image = ReadSoundFile(path);
    if (image.empty()) return false;
    return PlayWaveImage(image, flags & ~SND_MEMORY);
}

} // namespace gb
