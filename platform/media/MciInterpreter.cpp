/*
 * Interprets MCI command strings and numeric MCI messages against a list of open media devices
 * kept in program state. Execute splits the text with MciCommand and handles OPEN itself. For
 * other verbs it finds the device named by the second word and passes the remaining words to a
 * handler for that verb. Each handler consumes keywords through Take and TakeWord and gathers the
 * values, and only then calls into MciDevice, so a parse error leaves the device untouched. Device
 * ids come from a counter that advances on each successful open. MciSendString, MciSendCommand and
 * MciGetDeviceID are the outside entry points, and each goes through the single interpreter
 * instance.
 */
#include "MciInterpreter.h"

#include "platform/ProgramState.h"

#include "MediaControl.h"
#include "platform/Cp932.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace gb {
namespace {

// The device type words. Types that this platform does not have are known by name so
// that opening them fails as "not installed" rather than "unknown"; so is "cdaudio"
// where GStreamer has no CD source.
struct TypeWord {
    const char* word;
    std::optional<MciDeviceType> type;
};
// FindType searches these entries in order; each word appears once, so the order never changes
// which entry matches.
const TypeWord kTypes[] = {
    {"waveaudio", MciDeviceType::WaveAudio}, {"sequencer", MciDeviceType::Sequencer},
    {"mpegvideo", MciDeviceType::MpegVideo}, {"cdaudio", MciDeviceType::CdAudio},
    {"avivideo", MciDeviceType::AviVideo},   {"overlay", std::nullopt},
    {"videodisc", std::nullopt},             {"vcr", std::nullopt},
    {"digitalvideo", std::nullopt},          {"scanner", std::nullopt},
    {"animation", std::nullopt},             {"dat", std::nullopt},
};

// Returns a pointer into kTypes, or nullptr for an unlisted word; callers tell "unknown" from "not
// installed" by whether the entry's type is empty.
const TypeWord* FindType(std::string_view word) {
    for (const TypeWord& t : kTypes)
        if (SameWord(t.word, word)) return &t;
    return nullptr;
}

// The device type a file extension stands for, as the platform's open without TYPE
// chooses it.
const TypeWord* TypeOfExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of("/\\");
    // A dot only counts when it lies after the last slash or backslash: for "a.dir/song" the dot
    // is in a directory name, so no extension is found.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
    static const std::map<std::string, const char*> byExtension = {
        {"wav", "waveaudio"}, {"mid", "sequencer"}, {"rmi", "sequencer"}, {"midi", "sequencer"},
        {"mp3", "mpegvideo"}, {"mp2", "mpegvideo"}, {"mpa", "mpegvideo"}, {"mpg", "mpegvideo"},
        {"mpeg", "mpegvideo"}, {"mpe", "mpegvideo"}, {"m1v", "mpegvideo"}, {"avi", "avivideo"},
        // Further containers that the MPEG device plays through GStreamer.
        {"mp4", "mpegvideo"}, {"m4a", "mpegvideo"}, {"m4v", "mpegvideo"}, {"mov", "mpegvideo"},
        {"mkv", "mpegvideo"}, {"webm", "mpegvideo"}, {"ogg", "mpegvideo"}, {"ogv", "mpegvideo"},
        {"oga", "mpegvideo"}, {"flac", "mpegvideo"}, {"wma", "mpegvideo"}, {"wmv", "mpegvideo"},
        {"asf", "mpegvideo"},
    };
    // The extension is lower-cased before lookup, so "SONG.WAV" gives "wav" and then waveaudio; a
    // name ending in a dot looks up an empty extension and finds nothing.
    auto found = byExtension.find(LowerAscii(path.substr(dot + 1)));
    // The map holds type words rather than types, so the result is the kTypes entry itself and
    // gets the same not-installed handling as an explicit TYPE.
    return found == byExtension.end() ? nullptr : FindType(found->second);
}

const char* TypeName(MciDeviceType type) {
    switch (type) {
    case MciDeviceType::WaveAudio: return "waveaudio";
    case MciDeviceType::Sequencer: return "sequencer";
    // MPEG and AVI devices both answer "capability device type" with the single word digitalvideo.
    case MciDeviceType::MpegVideo:
    case MciDeviceType::AviVideo: return "digitalvideo";
    case MciDeviceType::CdAudio: return "cdaudio";
    }
    // Reached only for a value outside the enumeration, which gives an empty reply.
    return "";
}

struct FormatWord {
    const char* word;
    std::optional<MciTimeFormat> format; // nullopt: a format of devices this platform lacks
};
// Set tries these phrases in this order and keeps the first one Take accepts, so "smpte 30 drop"
// is tried before its prefix "smpte 30"; entries with no format are known by name but are always
// refused as MCIERR_BAD_TIME_FORMAT.
const FormatWord kFormats[] = {
    {"milliseconds", MciTimeFormat::Milliseconds}, {"ms", MciTimeFormat::Milliseconds},
    {"bytes", MciTimeFormat::Bytes},               {"samples", MciTimeFormat::Samples},
    {"song pointer", MciTimeFormat::SongPointer},  {"frames", MciTimeFormat::Frames},
    {"msf", MciTimeFormat::Msf},                   {"tmsf", MciTimeFormat::Tmsf},
    {"hms", std::nullopt},                         {"smpte 24", std::nullopt},
    {"smpte 25", std::nullopt},                    {"smpte 30 drop", std::nullopt},
    {"smpte 30", std::nullopt},
};

// The reply to "status time format"; a format set with the abbreviation ms is reported under the
// full name milliseconds.
const char* FormatName(MciTimeFormat format) {
    switch (format) {
    case MciTimeFormat::Milliseconds: return "milliseconds";
    case MciTimeFormat::Bytes: return "bytes";
    case MciTimeFormat::Samples: return "samples";
    case MciTimeFormat::SongPointer: return "song pointer";
    case MciTimeFormat::Frames: return "frames";
    case MciTimeFormat::Msf: return "msf";
    case MciTimeFormat::Tmsf: return "tmsf";
    }
    return "";
}

// Boolean replies use the words true and false.
const char* Flag(bool value) { return value ? "true" : "false"; }

// WAIT and NOTIFY, which every command may carry.
bool TakeWaitOrNotify(MciCommand& command, bool& wait) {
    // Only WAIT sets the flag; NOTIFY is consumed and accepted. Either one returns true, so the
    // caller's loop moves straight to the next argument.
    if (command.Take("wait")) {
        wait = true;
        return true;
    }
    return command.Take("notify");
}

// A position argument in the device's time format.
uint32_t TakePosition(MciCommand& command, const MciDevice& device, std::optional<int64_t>& position) {
    // Checked before the value word is read, so "from 1 from 2" fails with MCIERR_DUPLICATE_FLAGS
    // at the second FROM.
    if (position) return MCIERR_DUPLICATE_FLAGS;
    auto word = command.TakeWord();
    if (!word) return MCIERR_MISSING_PARAMETER;
    // The device reads the word in its current time format; an empty result means the word did not
    // parse, which becomes MCIERR_BAD_INTEGER.
    position = device.ParsePosition(*word);
    return position ? MCIERR_NONE : MCIERR_BAD_INTEGER;
}

// Reads one word as an MCI integer; value is left unchanged on any error.
uint32_t TakeInteger(MciCommand& command, uint32_t& value) {
    auto word = command.TakeWord();
    if (!word) return MCIERR_MISSING_PARAMETER;
    auto number = ParseMciInteger(*word);
    if (!number) return MCIERR_BAD_INTEGER;
    value = *number;
    return MCIERR_NONE;
}

// A rectangle "l t w h"; numbers with a fraction are rounded.
uint32_t TakeRect(MciCommand& command, MciRect& rect) {
    // All four numbers must parse before rect is written, so a failure leaves the caller's
    // rectangle as it was.
    int32_t values[4];
    for (int32_t& v : values) {
        auto word = command.TakeWord();
        if (!word) return MCIERR_MISSING_PARAMETER;
        char* end = nullptr;
        // strtod must consume the whole word, and the value must lie in -32768..32767.
        double number = std::strtod(word->c_str(), &end);
        // "10px" and an empty word are MCIERR_BAD_INTEGER; "10.5" passes and becomes 11 through
        // lround, which rounds halves away from zero, so "-10.5" becomes -11.
        if (word->empty() || *end != '\0' || number < -32768 || number > 32767) return MCIERR_BAD_INTEGER;
        v = static_cast<int32_t>(std::lround(number));
    }
    // Left and top may be negative, but a negative width or height is out of range.
    if (values[2] < 0 || values[3] < 0) return MCIERR_OUTOFRANGE;
    rect = {values[0], values[1], values[2], values[3]};
    return MCIERR_NONE;
}

} // namespace

// The open devices and the next device id are part of the program's state.
MciInterpreter& MciInterpreter::Instance() { return ProgramPart<MciInterpreter>(); }

// Returns the first device whose alias matches; Open refuses any alias that Find already matches,
// so at most one device can match.
MciDevice* MciInterpreter::Find(std::string_view alias) const {
    for (const auto& device : devices_)
        if (SameWord(device->Alias(), alias)) return device.get();
    return nullptr;
}

uint16_t MciInterpreter::DeviceId(std::string_view alias) const {
    MciDevice* device = Find(alias);
    // Zero means that no open device has this alias.
    return device ? device->Id() : 0;
}

uint32_t MciInterpreter::Execute(std::string_view text, std::string& reply) {
    // The reply is emptied first, so every error path returns an empty reply.
    reply.clear();
    MciCommand command;
    if (uint32_t error = command.Parse(text)) return error;
    const auto& words = command.Words();
    if (words.empty()) return MCIERR_MISSING_COMMAND_STRING;
    const std::string& verb = words[0].text;
    // A quoted first word is never taken as a verb, even if its text is a known one.
    if (words[0].quoted) return MCIERR_UNRECOGNIZED_COMMAND;
    // OPEN is dispatched before any device lookup because its second word names a file or a type,
    // not an alias that is already open.
    if (SameWord(verb, "open")) return Open(command, reply);
    // Each handler receives the command with its cursor past the device name, the device, and the
    // reply to fill.
    static const std::pair<const char*, Handler> handlers[] = {
        {"play", &MciInterpreter::Play},         {"pause", &MciInterpreter::Pause},
        {"resume", &MciInterpreter::Resume},     {"stop", &MciInterpreter::Stop},
        {"seek", &MciInterpreter::Seek},         {"status", &MciInterpreter::Status},
        {"set", &MciInterpreter::Set},           {"info", &MciInterpreter::Info},
        {"capability", &MciInterpreter::Capability}, {"where", &MciInterpreter::Where},
        {"put", &MciInterpreter::Put},           {"window", &MciInterpreter::Window},
        {"record", &MciInterpreter::Record},     {"save", &MciInterpreter::Save},
    };
    bool isClose = SameWord(verb, "close");
    Handler handler = nullptr;
    // Verb names are distinct, so at most one entry matches even though the loop does not stop
    // there.
    for (const auto& [name, h] : handlers)
        if (SameWord(verb, name)) handler = h;
    // An unknown verb is reported before a missing device name, so a lone "foo" gives
    // MCIERR_UNRECOGNIZED_COMMAND.
    if (!isClose && !handler) return MCIERR_UNRECOGNIZED_COMMAND;
    if (words.size() < 2) return MCIERR_MISSING_DEVICE_NAME;
    if (isClose) return Close(command);
    // An unquoted ALL is accepted only with STOP, and it stops every open device; a quoted "all"
    // is looked up as an ordinary alias.
    if (!words[1].quoted && SameWord(words[1].text, "all")) {
        if (handler != &MciInterpreter::Stop) return MCIERR_CANNOT_USE_ALL;
        for (const auto& device : devices_) device->Stop();
        return MCIERR_NONE;
    }
    MciDevice* device = Find(words[1].text);
    if (!device) return MCIERR_INVALID_DEVICE_NAME;
    // Arguments start at the third word, after the verb and the device name.
    command.StartArguments(2);
    return (this->*handler)(command, *device, reply);
}

uint32_t MciInterpreter::Open(MciCommand& command, std::string& reply) {
    const auto& words = command.Words();
    if (words.size() < 2) return MCIERR_MISSING_DEVICE_NAME;
    // name keeps the second word as written; below it becomes the file path, the type word, or
    // both.
    std::string name = words[1].text;
    std::optional<std::string> typeWord, alias;
    bool wait = false;
    // The option loop below ignores SHAREABLE, and it ignores STYLE, PARENT and BUFFER once each
    // has consumed its one value.
    command.StartArguments(2);
    while (!command.AtEnd()) {
        if (TakeWaitOrNotify(command, wait) || command.Take("shareable")) continue;
        if (command.Take("type")) {
            // TYPE and ALIAS may each appear only once.
            if (typeWord) return MCIERR_DUPLICATE_FLAGS;
            typeWord = command.TakeWord();
            if (!typeWord) return MCIERR_MISSING_STRING_ARGUMENT;
        } else if (command.Take("alias")) {
            if (alias) return MCIERR_DUPLICATE_FLAGS;
            alias = command.TakeWord();
            if (!alias) return MCIERR_MISSING_STRING_ARGUMENT;
        } else if (command.Take("style") || command.Take("parent") || command.Take("buffer")) {
            if (!command.TakeWord()) return MCIERR_MISSING_PARAMETER;
        } else {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
    }
    // The device and its file: "type" alone, "file TYPE type", "type!file", "file".
    const TypeWord* type = nullptr;
    std::string path;
    // The type!file form is recognised only in an unquoted name; a quoted name is always taken
    // whole.
    size_t bang = words[1].quoted ? std::string::npos : name.find('!');
    // With TYPE the whole second word is the path, so "open song.dat type waveaudio" opens
    // song.dat as a waveaudio device.
    if (typeWord) {
        type = FindType(*typeWord);
        path = name;
    } else if (bang != std::string::npos) {
        // For "waveaudio!c:\a.wav", the text before the first "!" is the type and the rest,
        // c:\a.wav, is the path.
        type = FindType(name.substr(0, bang));
        path = name.substr(bang + 1);
    } else if (!words[1].quoted && FindType(name)) {
        // A bare type word such as "cdaudio" opens the device with an empty path.
        type = FindType(name);
    } else {
        // Otherwise the type comes from the extension, so "song.mid" opens a sequencer; a name
        // without a known extension fails here with MCIERR_EXTENSION_NOT_FOUND rather than as an
        // invalid device name.
        type = TypeOfExtension(name);
        if (!type) return MCIERR_EXTENSION_NOT_FOUND;
        path = name;
    }
    // A TYPE or prefix that is missing from kTypes is an invalid device name; one that is listed
    // without a device is not installed.
    if (!type) return MCIERR_INVALID_DEVICE_NAME;
    if (!type->type) return MCIERR_DEVICE_NOT_INSTALLED;
    // The path "new" requires an alias, and the device is then opened with an empty path.
    if (SameWord(path, "new")) {
        if (!alias) return MCIERR_NEW_REQUIRES_ALIAS;
        path.clear();
    }
    // Without ALIAS the device is known by the whole second word, so "open a.wav" is later
    // addressed as a.wav and "open waveaudio!a.wav" as waveaudio!a.wav.
    std::string deviceAlias = alias ? *alias : name;
    // A clash is reported as a duplicate alias when ALIAS was given, and otherwise as the device
    // already being open.
    if (Find(deviceAlias)) return alias ? MCIERR_DUPLICATE_ALIAS : MCIERR_DEVICE_OPEN;
    // The id is taken from nextId_, but the counter moves only after the device has opened, so a
    // failed open uses up no id.
    uint16_t id = nextId_;
    auto device = std::make_unique<MciDevice>(*type->type, deviceAlias, id);
    if (uint32_t error = device->Open(path)) return error;
    // After 0xFFFE the next id is 1, so this step never issues 0xFFFF and skips 0, the value
    // DeviceId returns for no match.
    nextId_ = static_cast<uint16_t>(nextId_ == 0xFFFE ? 1 : nextId_ + 1);
    devices_.push_back(std::move(device));
    // A successful open replies with the new device id in decimal.
    reply = std::to_string(id);
    return MCIERR_NONE;
}

uint32_t MciInterpreter::Close(MciCommand& command) {
    const auto& words = command.Words();
    bool wait = false;
    // Only WAIT and NOTIFY may follow the device name.
    command.StartArguments(2);
    while (!command.AtEnd())
        if (!TakeWaitOrNotify(command, wait)) return MCIERR_UNRECOGNIZED_KEYWORD;
    // CLOSE ALL destroys every device; Execute has already made sure a second word exists.
    if (!words[1].quoted && SameWord(words[1].text, "all")) {
        devices_.clear();
        return MCIERR_NONE;
    }
    MciDevice* device = Find(words[1].text);
    if (!device) return MCIERR_INVALID_DEVICE_NAME;
    // Removing the owning pointer destroys the device, so device must not be used after this line.
    std::erase_if(devices_, [device](const auto& d) { return d.get() == device; });
    return MCIERR_NONE;
}

uint32_t MciInterpreter::Play(MciCommand& command, MciDevice& device, std::string&) {
    // FROM and TO are optional, and each one that is missing is passed on empty.
    std::optional<int64_t> from, to;
    bool wait = false;
    while (!command.AtEnd()) {
        uint32_t error = MCIERR_NONE;
        if (TakeWaitOrNotify(command, wait)) continue;
        if (command.Take("from")) error = TakePosition(command, device, from);
        else if (command.Take("to")) error = TakePosition(command, device, to);
        else return MCIERR_UNRECOGNIZED_KEYWORD;
        if (error) return error;
    }
    // Nothing reaches the device until every argument has parsed, so a bad keyword leaves playback
    // unchanged.
    return device.Play(from, to, wait);
}

uint32_t MciInterpreter::Pause(MciCommand& command, MciDevice& device, std::string&) {
    // PAUSE, RESUME and STOP accept only WAIT or NOTIFY; any other word is rejected before the
    // device is touched.
    bool wait = false;
    while (!command.AtEnd())
        if (!TakeWaitOrNotify(command, wait)) return MCIERR_UNRECOGNIZED_KEYWORD;
    return device.Pause();
}

uint32_t MciInterpreter::Resume(MciCommand& command, MciDevice& device, std::string&) {
    bool wait = false;
    while (!command.AtEnd())
        if (!TakeWaitOrNotify(command, wait)) return MCIERR_UNRECOGNIZED_KEYWORD;
    return device.Resume();
}

uint32_t MciInterpreter::Stop(MciCommand& command, MciDevice& device, std::string&) {
    bool wait = false;
    while (!command.AtEnd())
        if (!TakeWaitOrNotify(command, wait)) return MCIERR_UNRECOGNIZED_KEYWORD;
    return device.Stop();
}

uint32_t MciInterpreter::Seek(MciCommand& command, MciDevice& device, std::string&) {
    std::optional<int64_t> to;
    bool wait = false;
    while (!command.AtEnd()) {
        if (TakeWaitOrNotify(command, wait)) continue;
        // Only one target is allowed; a second TO, TO START or TO END gives
        // MCIERR_DUPLICATE_FLAGS.
        if (to) return MCIERR_DUPLICATE_FLAGS;
        // The two-word phrases are tried before a plain TO, so START and END are not read as
        // positions.
        if (command.Take("to start")) to = 0;
        else if (command.Take("to end")) to = device.Length();
        else if (command.Take("to")) {
            if (uint32_t error = TakePosition(command, device, to)) return error;
        } else return MCIERR_UNRECOGNIZED_KEYWORD;
    }
    // A SEEK with no target is an error, not a no-op.
    if (!to) return MCIERR_MISSING_PARAMETER;
    return device.Seek(*to);
}

uint32_t MciInterpreter::Status(MciCommand& command, MciDevice& device, std::string& reply) {
    // None marks that no item has been chosen yet; the parser accepts exactly one item per
    // command.
    enum Item { None, Mode, Length, Position, Format, Present, CurrentTrack, Tracks, Ready, Start, Audio,
                Channels, Bits, BytesPerSec, SamplesPerSec, Alignment, FormatTag };
    static const std::pair<const char*, Item> items[] = {
        {"mode", Mode}, {"length", Length}, {"position", Position}, {"time format", Format},
        {"media present", Present}, {"current track", CurrentTrack}, {"number of tracks", Tracks},
        {"ready", Ready}, {"start position", Start}, {"channels", Channels}, {"bitspersample", Bits},
        {"bytespersec", BytesPerSec}, {"samplespersec", SamplesPerSec}, {"alignment", Alignment},
        {"format tag", FormatTag}, {"audio", Audio},
    };
    Item item = None;
    std::optional<uint32_t> track;
    bool wait = false;
    while (!command.AtEnd()) {
        if (TakeWaitOrNotify(command, wait)) continue;
        if (command.Take("track")) {
            uint32_t n = 0;
            if (uint32_t error = TakeInteger(command, n)) return error;
            track = n;
            continue;
        }
        Item found = None;
        for (const auto& [phrase, value] : items)
            if (found == None && command.Take(phrase)) found = value;
        if (found == None) return MCIERR_UNRECOGNIZED_KEYWORD;
        // A second item in the same command, as in "status x mode length", is refused.
        if (item != None) return MCIERR_FLAGS_NOT_COMPATIBLE;
        item = found;
    }
    if (item == None) return MCIERR_MISSING_PARAMETER;
    // TRACK can only qualify LENGTH or POSITION.
    if (track && item != Length && item != Position) return MCIERR_FLAGS_NOT_COMPATIBLE;
    bool wave = device.Type() == MciDeviceType::WaveAudio;
    const WaveFormat& f = device.Wave();
    // A CD has the tracks of its disc; every other device here has one track.
    const bool cd = device.Type() == MciDeviceType::CdAudio;
    // Mode, time format, media present, ready and audio can be answered without a disc. On a CD
    // every other item needs the disc's track table, and a missing table gives
    // MCIERR_DEVICE_NOT_READY.
    const bool aboutTheDisc = item != Mode && item != Format && item != Present && item != Ready && item != Audio;
    const CdTracks* disc = cd && aboutTheDisc ? device.Tracks() : nullptr;
    if (cd && aboutTheDisc && !disc) return MCIERR_DEVICE_NOT_READY;
    // The track number must exist on the disc; any other device has only track 1, so "track 2" is
    // out of range.
    if (track && (disc ? !disc->StartOf(int(*track)) : *track != 1)) return MCIERR_OUTOFRANGE;
    switch (item) {
    case Mode: {
        static const char* modes[] = {"stopped", "playing", "paused", "recording", "not ready"};
        // modes is indexed by the numeric value of device.Mode(), so its order must follow that
        // enumeration.
        reply = modes[static_cast<int>(device.Mode())];
        break;
    }
    case Length:
        // On a CD the length of a single track comes from the disc table; on any other device
        // track 1 is the whole medium.
        reply = device.FormatPosition(track && disc ? *disc->LengthOf(int(*track)) : device.Length());
        break;
    case Position:
        // Track 1 of a non-CD device starts at 0, and a CD track starts where the disc table puts
        // it; without TRACK the current position is reported.
        reply = device.FormatPosition(track ? (disc ? *disc->StartOf(int(*track)) : 0) : device.Position());
        break;
    case Format: reply = FormatName(device.TimeFormat()); break;
    case Present: reply = Flag(device.MediaPresent()); break;
    // The track under the current position, raised to at least 1; devices other than a CD always
    // answer 1.
    case CurrentTrack: reply = std::to_string(disc ? std::max(disc->TrackAt(device.Position()), 1) : 1); break;
    case Tracks: reply = std::to_string(disc ? disc->Count() : 1); break;
    // Only a CD can be not ready, which happens when no media is present.
    case Ready: reply = Flag(!cd || device.MediaPresent()); break;
    case Start: reply = device.FormatPosition(0); break;
    case Audio: reply = device.AudioOn() ? "on" : "off"; break;
    default:
        // The parser accepts the wave format items for every device, but only waveaudio answers
        // them; format tag 1 is reported as pcm and any other tag as its number.
        if (!wave) return MCIERR_UNRECOGNIZED_KEYWORD;
        if (item == Channels) reply = std::to_string(f.channels);
        else if (item == Bits) reply = std::to_string(f.bitsPerSample);
        else if (item == BytesPerSec) reply = std::to_string(f.bytesPerSec);
        else if (item == SamplesPerSec) reply = std::to_string(f.samplesPerSec);
        else if (item == Alignment) reply = std::to_string(f.blockAlign);
        else reply = f.formatTag == 1 ? "pcm" : std::to_string(f.formatTag);
    }
    return MCIERR_NONE;
}

uint32_t MciInterpreter::Set(MciCommand& command, MciDevice& device, std::string&) {
    bool wait = false;
    bool any = false;
    bool wave = device.Type() == MciDeviceType::WaveAudio;
    // Changes are made on a copy of the wave format and on local values, and are applied only
    // after the whole command has parsed, so an error leaves the device unchanged.
    WaveFormat format = device.Wave();
    std::optional<MciTimeFormat> timeFormat;
    std::optional<bool> audio;
    while (!command.AtEnd()) {
        if (TakeWaitOrNotify(command, wait)) continue;
        // Any word other than WAIT or NOTIFY counts, so "set x wait" on its own is
        // MCIERR_MISSING_PARAMETER.
        any = true;
        if (command.Take("time format")) {
            const FormatWord* found = nullptr;
            for (const FormatWord& w : kFormats)
                if (!found && command.Take(w.word)) found = &w;
            // TIME FORMAT at the end of the command is a missing value; a word that names no
            // format is a bad time format.
            if (!found) return command.AtEnd() ? MCIERR_MISSING_PARAMETER : MCIERR_BAD_TIME_FORMAT;
            // Known format names that this device cannot use are refused the same way.
            if (!found->format || !device.Supports(*found->format)) return MCIERR_BAD_TIME_FORMAT;
            timeFormat = found->format;
        } else if (command.Take("door open")) {
            // Returns at once: settings gathered earlier in the command are not applied, and later
            // words are not read.
            return device.SetDoor(true); // only a CD drive has a door
        } else if (command.Take("door closed")) {
            return device.SetDoor(false);
        } else if (command.Take("audio all on")) {
            audio = true;
        } else if (command.Take("audio all off")) {
            audio = false;
        } else if (wave && (command.Take("channels") || command.Take("bitspersample") || command.Take("bytespersec") ||
                            command.Take("samplespersec") || command.Take("alignment"))) {
            // Take does not report which alternative matched, so the keyword is read back from the
            // word before the cursor and lower-cased for comparison.
            const std::string item = LowerAscii(command.Words()[command.Position() - 1].text);
            uint32_t n = 0;
            if (uint32_t error = TakeInteger(command, n)) return error;
            if (item == "channels") {
                // Channels must be 1 or 2, and bits per sample must be 8 or 16.
                if (n != 1 && n != 2) return MCIERR_OUTOFRANGE;
                format.channels = static_cast<uint16_t>(n);
            } else if (item == "bitspersample") {
                if (n != 8 && n != 16) return MCIERR_OUTOFRANGE;
                format.bitsPerSample = static_cast<uint16_t>(n);
            } else if (n == 0 || (item == "alignment" && n > 0xFFFF)) {
                // The other three items must be nonzero, and alignment must also fit in 16 bits
                // (65536 is out of range); bytes and samples per second accept any nonzero 32-bit
                // value.
                return MCIERR_OUTOFRANGE;
            } else if (item == "bytespersec") {
                format.bytesPerSec = n;
            } else if (item == "samplespersec") {
                format.samplesPerSec = n;
            } else {
                format.blockAlign = static_cast<uint16_t>(n);
            }
        } else if (wave && command.Take("format tag")) {
            // The word pcm stands for tag 1; otherwise the tag must be a number from 1 to 0xFFFF.
            if (!command.Take("pcm")) {
                uint32_t n = 0;
                if (uint32_t error = TakeInteger(command, n)) return error;
                if (n == 0 || n > 0xFFFF) return MCIERR_OUTOFRANGE;
                format.formatTag = static_cast<uint16_t>(n);
            } else {
                format.formatTag = 1;
            }
        } else {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
    }
    if (!any) return MCIERR_MISSING_PARAMETER;
    // The wave format is written back even when only other settings changed; for a non-wave device
    // it is the unchanged copy.
    device.Wave() = format;
    if (timeFormat) device.SetTimeFormat(*timeFormat);
    if (audio) device.SetAudio(*audio);
    return MCIERR_NONE;
}

uint32_t MciInterpreter::Info(MciCommand& command, MciDevice& device, std::string& reply) {
    bool wait = false;
    std::optional<std::string> value;
    while (!command.AtEnd()) {
        if (TakeWaitOrNotify(command, wait)) continue;
        // INFO answers one item per command; a second item gives MCIERR_FLAGS_NOT_COMPATIBLE.
        if (value) return MCIERR_FLAGS_NOT_COMPATIBLE;
        if (command.Take("product")) {
            switch (device.Type()) {
            case MciDeviceType::WaveAudio: value = "GStreamer Wave Audio"; break;
            case MciDeviceType::Sequencer: value = "FluidSynth MIDI Sequencer"; break;
            case MciDeviceType::MpegVideo: value = "GStreamer MPEG Video"; break;
            case MciDeviceType::AviVideo: value = "GStreamer AVI Video"; break;
            case MciDeviceType::CdAudio: value = "GStreamer CD Audio"; break;
            }
        } else if (command.Take("file")) {
            // FILE reports device.Element(), the same value SAVE uses when it is given no path.
            value = device.Element();
        } else {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
    }
    if (!value) return MCIERR_MISSING_PARAMETER;
    reply = *value;
    return MCIERR_NONE;
}

uint32_t MciInterpreter::Capability(MciCommand& command, MciDevice& device, std::string& reply) {
    bool wait = false;
    bool wave = device.Type() == MciDeviceType::WaveAudio;
    bool video = IsVideoDevice(device.Type());
    bool cd = device.Type() == MciDeviceType::CdAudio;
    std::optional<std::string> value;
    while (!command.AtEnd()) {
        if (TakeWaitOrNotify(command, wait)) continue;
        if (value) return MCIERR_FLAGS_NOT_COMPATIBLE;
        // Only HAS AUDIO and HAS VIDEO ask the device; every other item follows from its type.
        // Every device can play, only waveaudio can record and save, only cdaudio can eject, every
        // type except cdaudio uses files, and only video types can stretch.
        if (command.Take("has audio")) value = Flag(device.HasAudio());
        else if (command.Take("has video")) value = Flag(device.HasVideo());
        else if (command.Take("can play")) value = "true";
        else if (command.Take("can record") || command.Take("can save")) value = Flag(wave);
        else if (command.Take("can eject")) value = Flag(cd);
        else if (command.Take("uses files") || command.Take("compound device")) value = Flag(!cd);
        else if (command.Take("device type")) value = TypeName(device.Type());
        else if (command.Take("can stretch")) value = Flag(video);
        else return MCIERR_UNRECOGNIZED_KEYWORD;
    }
    if (!value) return MCIERR_MISSING_PARAMETER;
    reply = *value;
    return MCIERR_NONE;
}

uint32_t MciInterpreter::Where(MciCommand& command, MciDevice& device, std::string& reply) {
    // WHERE, PUT and WINDOW exist only for video devices; on any other device the verb itself is
    // unrecognised.
    if (!IsVideoDevice(device.Type())) return MCIERR_UNRECOGNIZED_COMMAND;
    bool wait = false;
    std::optional<MciRect> rect;
    while (!command.AtEnd()) {
        // MAX is accepted and ignored.
        if (TakeWaitOrNotify(command, wait) || command.Take("max")) continue;
        if (rect) return MCIERR_FLAGS_NOT_COMPATIBLE;
        // SOURCE gives the natural size of the video, and DESTINATION gives the rectangle that PUT
        // set.
        if (command.Take("destination")) rect = device.Destination();
        else if (command.Take("source")) rect = device.NaturalRect();
        else return MCIERR_UNRECOGNIZED_KEYWORD;
    }
    if (!rect) return MCIERR_MISSING_PARAMETER;
    // Checked only after parsing, so a syntax error is reported ahead of a medium without video.
    if (!device.HasVideo()) return MCIERR_NO_WINDOW;
    // The reply is four decimal numbers, left top width height, for example "0 0 320 240".
    reply = std::to_string(rect->left) + " " + std::to_string(rect->top) + " " + std::to_string(rect->width) + " " +
            std::to_string(rect->height);
    return MCIERR_NONE;
}

uint32_t MciInterpreter::Put(MciCommand& command, MciDevice& device, std::string&) {
    if (!IsVideoDevice(device.Type())) return MCIERR_UNRECOGNIZED_COMMAND;
    bool wait = false;
    bool destination = false;
    std::optional<MciRect> rect;
    while (!command.AtEnd()) {
        if (TakeWaitOrNotify(command, wait)) continue;
        if (command.Take("destination")) {
            destination = true;
        } else if (command.Take("source") || command.Take("frame") || command.Take("video") || command.Take("window")) {
            // Only the destination can be placed; the other rectangles are refused as unsupported.
            return MCIERR_UNSUPPORTED_FUNCTION;
        } else if (command.Take("at")) {
            MciRect r;
            if (uint32_t error = TakeRect(command, r)) return error;
            // A second AT replaces the first.
            rect = r;
        } else {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
    }
    if (!destination) return MCIERR_MISSING_PARAMETER;
    // PUT DESTINATION without AT resets the destination to the video's natural rectangle.
    return device.SetDestination(rect ? *rect : device.NaturalRect());
}

uint32_t MciInterpreter::Window(MciCommand& command, MciDevice& device, std::string&) {
    if (!IsVideoDevice(device.Type())) return MCIERR_UNRECOGNIZED_COMMAND;
    bool wait = false;
    bool any = false;
    while (!command.AtEnd()) {
        if (TakeWaitOrNotify(command, wait)) continue;
        any = true;
        // HANDLE DEFAULT passes 0 to the device; it is tried before HANDLE so that DEFAULT is not
        // read as a number.
        if (command.Take("handle default")) {
            if (uint32_t error = device.SetWindow(0)) return error;
        } else if (command.Take("handle")) {
            uint32_t handle = 0;
            if (uint32_t error = TakeInteger(command, handle)) return error;
            // The handle is read as a 32-bit MCI integer and widened to intptr_t.
            if (uint32_t error = device.SetWindow(static_cast<std::intptr_t>(handle))) return error;
        } else if (command.Take("state") || command.Take("text")) {
            // STATE and TEXT each need one value, which is consumed and ignored.
            if (!command.TakeWord()) return MCIERR_MISSING_PARAMETER;
        } else {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
    }
    // Any word other than WAIT or NOTIFY counts, so a WINDOW with only those words is a missing
    // parameter.
    return any ? MCIERR_NONE : MCIERR_MISSING_PARAMETER;
}

uint32_t MciInterpreter::Record(MciCommand& command, MciDevice& device, std::string&) {
    std::optional<int64_t> from, to;
    bool wait = false;
    std::optional<bool> insert;
    while (!command.AtEnd()) {
        uint32_t error = MCIERR_NONE;
        if (TakeWaitOrNotify(command, wait)) continue;
        if (command.Take("from")) error = TakePosition(command, device, from);
        else if (command.Take("to")) error = TakePosition(command, device, to);
        else if (command.Take("insert") || command.Take("overwrite")) {
            if (insert) return MCIERR_FLAGS_NOT_COMPATIBLE;
            // Which of the two words matched is read back from the word before the cursor.
            insert = SameWord(command.Words()[command.Position() - 1].text, "insert");
        } else return MCIERR_UNRECOGNIZED_KEYWORD;
        if (error) return error;
    }
    // Without INSERT or OVERWRITE, the recording inserts.
    return device.Record(from, to, insert.value_or(true), wait);
}

uint32_t MciInterpreter::Save(MciCommand& command, MciDevice& device, std::string&) {
    bool wait = false;
    std::optional<std::string> path;
    while (!command.AtEnd()) {
        if (TakeWaitOrNotify(command, wait)) continue;
        // Only one path may follow; a second word is refused as an unrecognised keyword.
        if (path) return MCIERR_UNRECOGNIZED_KEYWORD;
        path = command.TakeWord();
    }
    // Without a path the device is saved to device.Element().
    return device.Save(path ? *path : device.Element());
}

uint32_t MciInterpreter::ExecuteMessage(uint16_t id, uint16_t message, uint32_t flags, std::intptr_t) {
    // The parameter block is never read, so a message whose FROM or TO values would be in it is
    // refused as unsupported.
    if (flags & (MCI_FROM | MCI_TO)) return MCIERR_UNSUPPORTED_FUNCTION;
    // Targets are collected first because MCI_CLOSE erases entries from devices_, and that would
    // disturb a loop over devices_ itself.
    std::vector<MciDevice*> targets;
    for (const auto& device : devices_)
        if (id == MCI_ALL_DEVICE_ID || device->Id() == id) targets.push_back(device.get());
    // This check comes before the ALL restriction, so with nothing open even an ALL message
    // reports MCIERR_INVALID_DEVICE_ID.
    if (targets.empty()) return MCIERR_INVALID_DEVICE_ID;
    if (id == MCI_ALL_DEVICE_ID && message != MCI_CLOSE && message != MCI_STOP) return MCIERR_CANNOT_USE_ALL;
    uint32_t result = MCIERR_NONE;
    // Every target is tried even after a failure, and result keeps the last nonzero error.
    for (MciDevice* device : targets) {
        uint32_t error = MCIERR_NONE;
        switch (message) {
        case MCI_CLOSE:
            // The erase destroys this device, which is not used again in this pass.
            std::erase_if(devices_, [device](const auto& d) { return d.get() == device; });
            break;
        // Plays with no FROM or TO, and waits when MCI_WAIT is set in flags.
        case MCI_PLAY: error = device->Play(std::nullopt, std::nullopt, flags & MCI_WAIT); break;
        case MCI_STOP: error = device->Stop(); break;
        case MCI_PAUSE: error = device->Pause(); break;
        case MCI_RESUME: error = device->Resume(); break;
        case MCI_SEEK:
            // SEEK needs MCI_SEEK_TO_START or MCI_SEEK_TO_END; when both are set, START wins.
            if (flags & MCI_SEEK_TO_START) error = device->Seek(0);
            else if (flags & MCI_SEEK_TO_END) error = device->Seek(device->Length());
            else error = MCIERR_MISSING_PARAMETER;
            break;
        default: error = MCIERR_UNSUPPORTED_FUNCTION;
        }
        if (error) result = error;
    }
    return result;
}

uint32_t MciSendString(std::string_view command, std::string& reply, size_t replySize, std::intptr_t) {
    uint32_t error = MciInterpreter::Instance().Execute(command, reply);
    // The reply must fit in replySize bytes after conversion to CP932, counting a terminating
    // null: with replySize 3, "12" fits and "123" does not.
    if (ToCp932(reply).text.size() + 1 > replySize) {
        reply.clear();
        // On overflow the reply is emptied; an error from the command itself takes precedence over
        // MCIERR_PARAM_OVERFLOW.
        return error ? error : MCIERR_PARAM_OVERFLOW;
    }
    return error;
}

uint32_t MciSendCommand(uint16_t device, uint16_t message, uint32_t flags, std::intptr_t parameters) {
    return MciInterpreter::Instance().ExecuteMessage(device, message, flags, parameters);
}

uint16_t MciGetDeviceID(std::string_view alias) { return MciInterpreter::Instance().DeviceId(alias); }

} // namespace gb
