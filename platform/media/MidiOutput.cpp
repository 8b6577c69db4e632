/*
 * Provides MIDI output through FluidSynth. Each opened output owns a synthesiser loaded with the
 * General MIDI sound font and a GStreamer pipeline that pulls rendered stereo 16-bit samples from
 * it. Open outputs are kept in a map in program state, keyed by handles taken from a counter. The
 * short-message, program and voice-count calls look up a handle there and drive the synthesiser
 * directly. Samples are rendered on GStreamer's streaming thread whenever the appsrc asks for
 * data, while messages arrive on the caller's thread.
 */
#include "MidiOutput.h"

#include "platform/ProgramState.h"

#include "GstSupport.h"

#include <fluidsynth.h>
#include <gst/app/gstappsrc.h>

#include <map>
#include <memory>

namespace gb {
namespace {

// The synthesiser is set to this rate and the caps declare the same rate, so timing and pitch
// agree.
constexpr int kRate = 44100;
// Frames rendered for each pushed buffer; at 44100 Hz one buffer lasts about 23.2 ms.
constexpr int kFramesPerBuffer = 1024;

// One open output: the synthesiser, and the pipeline that takes its samples to the
// audio sink as the sink asks for them.
class Synthesizer {
public:
    ~Synthesizer() {
        DisposePipeline(pipeline_); // stops the streaming thread before the synth goes
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }

    // Returns false on any failure; whatever was already created is released by the destructor
    // when the caller drops the object.
    bool Start(const std::string& soundFont) {
        if (!EnsureGStreamer()) return false;
        settings_ = new_fluid_settings();
        if (!settings_) return false;
        fluid_settings_setnum(settings_, "synth.sample-rate", kRate);
        synth_ = new_fluid_synth(settings_);
        // A sound font that fails to load fails the whole start.
        if (!synth_ || fluid_synth_sfload(synth_, soundFont.c_str(), 1) == FLUID_FAILED) return false;
        pipeline_ = gst_pipeline_new(nullptr);
        // ref_sink takes over the new pipeline's floating reference, so pipeline_ holds a full
        // reference of its own.
        gst_object_ref_sink(pipeline_);
        GstElement* source = gst_element_factory_make("appsrc", nullptr);
        GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
        GstElement* sink = MakeAudioSink();
        // Elements that have not yet been added to the bin are still owned here, so they are
        // released one by one.
        if (!source || !convert || !sink) {
            for (GstElement* e : {source, convert, sink})
                if (e) gst_object_unref(e);
            return false;
        }
        // Interleaved stereo in signed 16-bit little-endian, which is four bytes per frame.
        GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "rate", G_TYPE_INT, kRate,
                                            "channels", G_TYPE_INT, 2, "layout", G_TYPE_STRING, "interleaved", nullptr);
        // max-bytes is kFramesPerBuffer*4*2 = 8192 bytes, so the appsrc queues at most about two
        // buffers.
        g_object_set(source, "caps", caps, "format", GST_FORMAT_TIME, "max-bytes", guint64(kFramesPerBuffer * 4 * 2),
                     nullptr);
        gst_caps_unref(caps);
        GstAppSrcCallbacks callbacks{};
        callbacks.need_data = &Synthesizer::NeedData;
        // this is the user data that NeedData receives.
        gst_app_src_set_callbacks(GST_APP_SRC(source), &callbacks, this, nullptr);
        gst_bin_add_many(GST_BIN(pipeline_), source, convert, sink, nullptr);
        // Going to PLAYING starts the streaming thread, which then calls NeedData whenever the
        // queue runs low.
        return gst_element_link_many(source, convert, sink, nullptr) &&
               gst_element_set_state(pipeline_, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    }

    fluid_synth_t* Synth() const { return synth_; }

private:
    // Runs on the streaming thread; FluidSynth's calls are safe across threads.
    static void NeedData(GstAppSrc* source, guint, gpointer self) {
        auto* synthesizer = static_cast<Synthesizer*>(self);
        // 1024 frames x 2 channels x 2 bytes = 4096 bytes.
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, kFramesPerBuffer * 4, nullptr);
        GstMapInfo map;
        if (gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
            // Left samples go to the even 16-bit slots and right samples to the odd slots of the
            // same buffer, which gives the interleaved layout the caps declare.
            fluid_synth_write_s16(synthesizer->synth_, kFramesPerBuffer, map.data, 0, 2, map.data, 1, 2);
            gst_buffer_unmap(buffer, &map);
        }
        // Timestamps follow the running frame count: the second buffer starts at frame 1024, about
        // 23.2 ms in.
        GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(synthesizer->frames_, GST_SECOND, kRate);
        GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(kFramesPerBuffer, GST_SECOND, kRate);
        synthesizer->frames_ += kFramesPerBuffer;
        // push_buffer takes ownership of buffer.
        gst_app_src_push_buffer(source, buffer);
    }

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    GstElement* pipeline_ = nullptr;
    // Frames rendered so far; only NeedData changes it, on the streaming thread.
    uint64_t frames_ = 0;
};

// The open outputs and the next handle, parts of the program's state.
struct MidiOutputs {
    std::map<MidiOutHandle, std::unique_ptr<Synthesizer>> open;
    // Handles start at 0x100 and rise by one for each successful open; closed handles are not
    // reused.
    MidiOutHandle next = 0x100;
};

std::map<MidiOutHandle, std::unique_ptr<Synthesizer>>& Outputs() { return ProgramPart<MidiOutputs>().open; }

Synthesizer* Find(MidiOutHandle handle) {
    auto found = Outputs().find(handle);
    return found == Outputs().end() ? nullptr : found->second.get();
}

} // namespace

// A single device exists exactly when a General MIDI sound font is configured.
uint32_t MidiOutGetNumDevs() { return GeneralMidiSoundFont().empty() ? 0 : 1; }

uint32_t MidiOutOpen(MidiOutHandle& handle, uint32_t id) {
    // The handle is zeroed first, so every failure leaves it at 0.
    handle = 0;
    // Device 0 and MIDI_MAPPER both open the same kind of synthesiser output.
    if (id != 0 && id != MIDI_MAPPER) return MMSYSERR_BADDEVICEID;
    const std::string font = GeneralMidiSoundFont();
    if (font.empty()) return MMSYSERR_NODRIVER;
    auto synthesizer = std::make_unique<Synthesizer>();
    // A failed start drops the partly built synthesiser here, and no handle is used up.
    if (!synthesizer->Start(font)) return MMSYSERR_ERROR;
    handle = ProgramPart<MidiOutputs>().next++;
    Outputs()[handle] = std::move(synthesizer);
    return MMSYSERR_NOERROR;
}

uint32_t MidiOutClose(MidiOutHandle handle) {
    // Erasing the entry destroys the synthesiser, which disposes of its pipeline first.
    return Outputs().erase(handle) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
}

uint32_t MidiOutShortMsg(MidiOutHandle handle, uint32_t message) {
    Synthesizer* synthesizer = Find(handle);
    if (!synthesizer) return MMSYSERR_INVALHANDLE;
    fluid_synth_t* synth = synthesizer->Synth();
    // The message packs the status in the low byte, the first data byte in bits 8-14 and the
    // second in bits 16-22; for example 0x403C90 is note on, channel 0, key 0x3C, velocity 0x40.
    int status = static_cast<int>(message & 0xFF);
    int channel = status & 0x0F;
    int data1 = static_cast<int>((message >> 8) & 0x7F);
    int data2 = static_cast<int>((message >> 16) & 0x7F);
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, channel, data1); break;
    case 0x90:
        // A note on with velocity 0 is treated as a note off, as the MIDI convention defines.
        if (data2 == 0) fluid_synth_noteoff(synth, channel, data1);
        else fluid_synth_noteon(synth, channel, data1, data2);
        break;
    case 0xA0: fluid_synth_key_pressure(synth, channel, data1, data2); break;
    case 0xB0: fluid_synth_cc(synth, channel, data1, data2); break;
    case 0xC0: fluid_synth_program_change(synth, channel, data1); break;
    case 0xD0: fluid_synth_channel_pressure(synth, channel, data1); break;
    // Pitch bend joins the two 7-bit bytes into 14 bits, low byte first: 0x00 then 0x40 gives
    // 8192, the centre.
    case 0xE0: fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7)); break;
    default: break; // a data byte without status, or a system message: nothing to play
    }
    return MMSYSERR_NOERROR;
}

int MidiOutProgram(MidiOutHandle handle, int channel) {
    Synthesizer* synthesizer = Find(handle);
    // Returns -1 for an unknown handle or a failed query, and otherwise the channel's program
    // number.
    if (!synthesizer) return -1;
    int font = 0, bank = 0, program = 0;
    if (fluid_synth_get_program(synthesizer->Synth(), channel, &font, &bank, &program) != FLUID_OK) return -1;
    return program;
}

int MidiOutActiveVoices(MidiOutHandle handle) {
    Synthesizer* synthesizer = Find(handle);
    // Returns -1 for an unknown handle.
    return synthesizer ? fluid_synth_get_active_voice_count(synthesizer->Synth()) : -1;
}

} // namespace gb
