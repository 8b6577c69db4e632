/*
 * Turns named media operations into text commands for the media-control interpreter and reads back
 * their replies. Every device operation builds its command with Command, sends it through Post,
 * and some parse the reply with ReplyNumber or DestinationPart. Post routes each command to the
 * test sender when one is set and to the platform otherwise, then applies the object's Exception
 * policy to any failure code. The MIDI operations share the one open output handle, midiOut_:
 * MidiMapper opens and closes it, and StrikeKeyboard sends notes through it. The clock, wave and
 * resource sounds call the platform directly and never go through Post.
 */
#include "ClassMultimedia.h"

#include "MediaError.h"
#include "platform/Clock.h"
#include "platform/ErrorRecord.h"
#include "platform/media/MciCommand.h"
#include "platform/media/MediaControl.h"
#include "platform/media/WaveSound.h"
#include "resources/sounds/SoundResources.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace gb {
namespace {

// A function-local static. It stays empty until SetMediaCommandSender fills it, and Post tests it
// on every call, so a sender can be swapped in at any time.
MediaCommandSender& Sender() {
    static MediaCommandSender sender;
    return sender;
}

// Clears the shared error record, fills it with this number, text and the source
// "ClassMultimedia", and then throws MediaError with the same number and text.
[[noreturn]] void Raise(long number, const std::string& description) {
    Err().Clear();
    Err().Raise(number, description, "ClassMultimedia");
    throw MediaError(number, description);
}

// A command of words separated by one space each; empty parts are left out.
std::string Command(std::initializer_list<std::string_view> parts) {
    // Example: {"PLAY", "a", "", "", "TO", "500"} gives "PLAY a TO 500". Empty parts add neither a
    // word nor a space.
    std::string out;
    for (std::string_view part : parts) {
        if (part.empty()) continue;
        if (!out.empty()) out += ' ';
        out += part;
    }
    return out;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// A reply read as a number of the given range, as the runtime converts text: blanks
// around it are allowed, a fraction is rounded half to even; an empty or non-numeric
// text is a type mismatch, a number outside the range an overflow.
long ReplyNumber(const std::string& reply, long low, long high) {
    // Example: " 2.5 " is trimmed to "2.5" and rounds to 2 under the default rounding mode, and
    // "3.5" rounds to 4. "1e3" is accepted as 1000. "0x10", "nan" and "inf" parse with strtod but
    // are refused by the letter check. "70000" in the int16 range is an overflow, and "" or "   "
    // is a type mismatch.
    size_t begin = reply.find_first_not_of(' ');
    size_t end = reply.find_last_not_of(' ');
    if (begin == std::string::npos) Raise(kTypeMismatchError, "型が一致しません。");
    std::string text = reply.substr(begin, end - begin + 1);
    char* stop = nullptr;
    double value = std::strtod(text.c_str(), &stop);
    if (stop == text.c_str() || *stop != '\0' || !std::isfinite(value) || text.find_first_of("xXnN") != std::string::npos)
        Raise(kTypeMismatchError, "型が一致しません。");
    double rounded = std::nearbyint(value);
    if (rounded < static_cast<double>(low) || rounded > static_cast<double>(high))
        Raise(kOverflowError, "オーバーフローしました。");
    return static_cast<long>(rounded);
}

// The reply of WHERE ... DESTINATION cut at its spaces: "left top width height".
std::string DestinationPart(const std::string& reply, bool height) {
    // Example: "0 0 320 240" has its spaces at 1, 3 and 7. The width part is substr(4, 3), which
    // is "320", and the height part is substr(8), which is "240". A reply with fewer than three
    // spaces is an invalid argument.
    size_t first = reply.find(' ');
    size_t second = first == std::string::npos ? first : reply.find(' ', first + 1);
    size_t third = second == std::string::npos ? second : reply.find(' ', second + 1);
    if (third == std::string::npos) Raise(kInvalidArgumentError, "プロシージャの呼び出し、または引数が正しくありません。");
    return height ? reply.substr(third + 1) : reply.substr(second + 1, third - second - 1);
}

// MPEG video and MPEG audio open as the same device type. An unknown type gives an empty word,
// which Command then leaves out.
const char* TypeWord(int32_t media) {
    switch (media) {
    case MediaWaveAudio: return "WAVEAUDIO";
    case MediaSequencer: return "SEQUENCER";
    case MediaCdAudio: return "CDAUDIO";
    case MediaAviVideo: return "AVIVIDEO";
    case MediaOverlay: return "OVERLAY";
    case MediaMpegVideo:
    case MediaMpegAudio: return "MPEGVIDEO";
    default: return "";
    }
}

// Each index equals its MediaTimeFormat value, so Format can return the index that matched.
constexpr const char* kFormatWords[] = {"MS", "MILLISECONDS", "MSF", "TMSF", "SONG POINTER", "FRAMES"};

} // namespace

void SetMediaCommandSender(MediaCommandSender sender) { Sender() = std::move(sender); }

std::string ClassMultimedia::Post(const std::string& command) {
    std::string reply;
    // The platform interpreter is given a reply buffer of 255.
    uint32_t code = Sender() ? Sender()(command, reply) : MciSendString(command, reply, 255);
    // Keeps the text before the first zero byte, so a padded reply buffer gives only its text. A
    // reply without a zero byte is kept whole.
    reply = reply.substr(0, reply.find('\0'));
    if (code != 0) {
        std::string text;
        MciGetErrorString(code, text);
        switch (Exception) {
        // Raise never returns, so this case does not fall into the ignore cases.
        case MediaErrorRaise: Raise(static_cast<long>(code), text);
        case MediaErrorIgnore:
        case MediaErrorSilent: break;
        default:
            // The policy of a media object nobody set up: the program ends here.
            std::fflush(nullptr);
            std::_Exit(EXIT_FAILURE);
        }
    }
    return reply;
}

int32_t ClassMultimedia::Request(int16_t ID, int16_t mmInfo, int32_t wParam, std::intptr_t lParam) {
    return static_cast<int32_t>(MciSendCommand(static_cast<uint16_t>(ID), static_cast<uint16_t>(mmInfo),
                                               static_cast<uint32_t>(wParam), lParam));
}

// Example: Load(MediaWaveAudio, "w", "a.wav") sends OPEN "a.wav" TYPE WAVEAUDIO ALIAS w. With an
// empty path it sends OPEN WAVEAUDIO ALIAS w, which opens the device itself.
void ClassMultimedia::Load(int32_t Media, const std::string& Alias, const std::string& Path) {
    if (Path.empty()) Post(Command({"OPEN", TypeWord(Media), "ALIAS", Alias}));
    else Post(Command({"OPEN", Quoted(Path), "TYPE", TypeWord(Media), "ALIAS", Alias}));
}

void ClassMultimedia::Unload(const std::string& Alias) { Post(Command({"CLOSE", Alias})); }

void ClassMultimedia::Save(const std::string& Alias, const std::string& Path) {
    Post(Command({"SAVE", Alias, Quoted(Path)}));
}

std::string ClassMultimedia::Title(const std::string& Alias) { return Post(Command({"INFO", Alias, "PRODUCT"})); }

bool ClassMultimedia::HasAudio(const std::string& Alias) {
    // Under the ignore policies a failed command leaves the reply empty, so this reads as false.
    return SameWord(Post(Command({"CAPABILITY", Alias, "HAS AUDIO"})), "TRUE");
}

bool ClassMultimedia::HasVideo(const std::string& Alias) {
    return SameWord(Post(Command({"CAPABILITY", Alias, "HAS VIDEO"})), "TRUE");
}

bool ClassMultimedia::IsReady(const std::string& Alias) {
    return SameWord(Post(Command({"STATUS", Alias, "MEDIA PRESENT"})), "TRUE");
}

void ClassMultimedia::Play(const std::string& Alias, const std::string& Begin, const std::string& Finish) {
    // Example: Play("a", "100") sends "PLAY a FROM 100". A bound left empty drops its FROM or TO
    // word too.
    Post(Command({"PLAY", Alias, Begin.empty() ? "" : "FROM", Begin, Finish.empty() ? "" : "TO", Finish}));
}

void ClassMultimedia::Record(const std::string& Alias, int32_t Mode, const std::string& Begin, const std::string& Finish) {
    // Mode 0 inserts and 1 overwrites. Any other mode sends no mode word.
    const char* how = Mode == 0 ? "INSERT" : Mode == 1 ? "OVERWRITE" : "";
    Post(Command({"RECORD", Alias, Begin.empty() ? "" : "FROM", Begin, Finish.empty() ? "" : "TO", Finish, how}));
}

void ClassMultimedia::Break(const std::string& Alias) { Post(Command({"STOP", Alias})); }

void ClassMultimedia::Pause(const std::string& Alias, int32_t Power) {
    // Only 0 (pause) and 1 (resume) send a command. Other values do nothing.
    if (Power == 0) Post(Command({"PAUSE", Alias}));
    else if (Power == 1) Post(Command({"RESUME", Alias}));
}

void ClassMultimedia::Jump(const std::string& Alias, const std::string& Skip) {
    Post(Command({"SEEK", Alias, "TO", Skip}));
}

int32_t ClassMultimedia::Format(const std::string& Alias) {
    std::string reply = Post(Command({"STATUS", Alias, "TIME FORMAT"}));
    for (int32_t i = 0; i < 6; ++i)
        if (SameWord(reply, kFormatWords[i])) return i;
    return FormatOther;
}

void ClassMultimedia::Format(const std::string& Alias, int32_t value) {
    if (value == FormatOther) return;
    // FormatOther sends nothing. Any other value outside 0 to 5 sends the command with no format
    // word.
    Post(Command({"SET", Alias, "TIME FORMAT", value >= 0 && value < 6 ? kFormatWords[value] : ""}));
}

std::string ClassMultimedia::Length(const std::string& Alias) { return Post(Command({"STATUS", Alias, "LENGTH"})); }

std::string ClassMultimedia::Current(const std::string& Alias) { return Post(Command({"STATUS", Alias, "POSITION"})); }

int32_t ClassMultimedia::Status(const std::string& Alias) {
    std::string reply = Post(Command({"STATUS", Alias, "MODE"}));
    if (SameWord(reply, "PAUSED")) return ModePaused;
    if (SameWord(reply, "STOPPED")) return ModeStopped;
    return ModePlaying; // playing, and every other mode (seeking, not ready, open ...)
}

void ClassMultimedia::Eject(const std::string& Alias, int32_t Mode) {
    Post(Command({"SET", Alias, Mode == 0 ? "DOOR OPEN" : Mode == 1 ? "DOOR CLOSED" : ""}));
}

int16_t ClassMultimedia::Track(const std::string& Alias) {
    return static_cast<int16_t>(ReplyNumber(Post(Command({"STATUS", Alias, "CURRENT TRACK"})), -32768, 32767));
}

void ClassMultimedia::Track(const std::string& Alias, int16_t track) {
    // Two commands: the first asks the position at which the track starts, and that reply is then
    // sent as the seek target.
    Jump(Alias, Post(Command({"STATUS", Alias, "POSITION TRACK", std::to_string(track)})));
}

int16_t ClassMultimedia::Tracks(const std::string& Alias) {
    return static_cast<int16_t>(ReplyNumber(Post(Command({"STATUS", Alias, "NUMBER OF TRACKS"})), -32768, 32767));
}

int32_t ClassMultimedia::Channel(const std::string& Alias) {
    std::string reply = Post(Command({"STATUS", Alias, "CHANNELS"}));
    // The reply must be exactly "1" or "2". Anything else, including an empty reply, gives 0.
    return reply == "1" ? 1 : reply == "2" ? 2 : 0;
}

void ClassMultimedia::Channel(const std::string& Alias, int32_t value) {
    Post(Command({"SET", Alias, "CHANNELS", value == 1 ? "1" : value == 2 ? "2" : ""}));
}

uint8_t ClassMultimedia::Bit(const std::string& Alias) {
    return static_cast<uint8_t>(ReplyNumber(Post(Command({"STATUS", Alias, "BITSPERSAMPLE"})), 0, 255));
}

void ClassMultimedia::Bit(const std::string& Alias, uint8_t value) {
    Post(Command({"SET", Alias, "BITSPERSAMPLE", std::to_string(value)}));
}

int32_t ClassMultimedia::Hertz(const std::string& Alias) {
    // Reads BYTESPERSEC over the full int32 range.
    return static_cast<int32_t>(
        ReplyNumber(Post(Command({"STATUS", Alias, "BYTESPERSEC"})), -2147483647L - 1, 2147483647L));
}

void ClassMultimedia::Hertz(const std::string& Alias, int32_t value) {
    Post(Command({"SET", Alias, "BYTESPERSEC", std::to_string(value)}));
}

void ClassMultimedia::Handle(const std::string& Alias, int32_t window) {
    Post(Command({"WINDOW", Alias, "HANDLE", std::to_string(window)}));
}

// X takes the third field of the DESTINATION reply and Y takes the fourth.
int16_t ClassMultimedia::X(const std::string& Alias) {
    std::string reply = Post(Command({"WHERE", Alias, "DESTINATION"}));
    return static_cast<int16_t>(ReplyNumber(DestinationPart(reply, false), -32768, 32767));
}

int16_t ClassMultimedia::Y(const std::string& Alias) {
    std::string reply = Post(Command({"WHERE", Alias, "DESTINATION"}));
    return static_cast<int16_t>(ReplyNumber(DestinationPart(reply, true), -32768, 32767));
}

// Example: 150 % of 333 is 499.5 and is written "499.5". For 32767 % of 32767, about 10736763,
// "%.7g" gives an exponent, so the value is rounded to units of 10^(7-6) and written "10736760".
std::string ZoomedSize(int16_t percent, int16_t size) {
    float value = static_cast<float>(percent) / 100.0f * static_cast<float>(size);
    char text[64];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    if (std::string_view(text).find('e') != std::string_view::npos) {
        // Seven significant digits of a large number, written out in full.
        int exponent = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(value)))));
        double unit = std::pow(10.0, exponent - 6);
        std::snprintf(text, sizeof text, "%.0f", std::round(static_cast<double>(value) / unit) * unit);
    }
    return text;
}

void ClassMultimedia::Zoom(const std::string& Alias, int16_t percent) {
    // Each of the two sizes costs its own WHERE command. Example: 50 % of a 320 by 240 destination
    // sends "PUT a DESTINATION AT 0 0 160 120".
    int16_t width = X(Alias);
    int16_t height = Y(Alias);
    Post(Command({"PUT", Alias, "DESTINATION AT 0 0", ZoomedSize(percent, width), ZoomedSize(percent, height)}));
}

uint32_t ClassMultimedia::Timer() { return TimeGetTime(); }

void ClassMultimedia::Wait(int32_t Milliseconds) {
    // Zero would divide by zero in the loop below, so it raises the runtime's division error
    // first.
    if (Milliseconds == 0) Raise(kDivisionByZeroError, "0 で除算しました。");
    const uint32_t start = Timer();
    const int64_t span = std::llabs(static_cast<int64_t>(Milliseconds));
    for (;;) {
        // The difference is taken in unsigned 32 bits, so it stays correct when the millisecond
        // clock wraps.
        auto elapsed = static_cast<int32_t>(Timer() - start);
        // Example: with 500, an elapsed 200 gives 0, so the loop sleeps 300 and reads again. At
        // 500 it gives 1 and returns. For -500, the wait ends once elapsed reaches 500.
        if (elapsed / Milliseconds != 0) return;
        // Sleeping the time still missing keeps the processor free; the loop still
        // reads the clock until the time has passed and never runs the message loop.
        int64_t missing = span - elapsed;
        gb::Sleep(static_cast<uint32_t>(missing > 0 ? missing : 1));
    }
}

// Power 0 opens output device ID, and a failure raises the object error. Power 1 closes the handle
// and zeroes it. Other values do nothing.
void ClassMultimedia::MidiMapper(int32_t Power, int32_t ID) {
    if (Power == 0) {
        // A second open replaces the first, whose synthesiser would otherwise be lost.
        if (midiOut_) MidiOutClose(midiOut_);
        midiOut_ = 0;
        if (MidiOutOpen(midiOut_, static_cast<uint32_t>(ID)) != MMSYSERR_NOERROR)
            Raise(kObjectError, "MIDI 出力デバイスを開けません。");
    } else if (Power == 1) {
        MidiOutClose(midiOut_);
        midiOut_ = 0;
    }
}

void ClassMultimedia::StrikeKeyboard(uint8_t Note, uint8_t Program, uint8_t Volume) {
    // A short MIDI message packs the status byte low, the first data byte next and the second
    // above it, all on channel 0. Example: note 60 at volume 100 gives 0x90 + 0x3C00 + 0x640000 =
    // 0x643C90. The program change is sent before every note.
    MidiOutShortMsg(midiOut_, 0xC0u + Program * 256u);
    MidiOutShortMsg(midiOut_, 0x90u + Note * 256u + Volume * 65536u);
}

void ClassMultimedia::Sound(const std::string& Path, int32_t Flags) {
    PlayWaveFile(Path, static_cast<uint32_t>(Flags));
}

void ClassMultimedia::Mute() { PlayWaveFile("", 0); }

void ClassMultimedia::SoundFromResource(int16_t ID, const std::string& ResType, int32_t Flags) {
    // Any other resource type, or an ID with no sound image, is silently ignored.
    if (!SameWord(ResType, "SOUND")) return; // the program holds no other kind of sound
    std::string_view image = SoundResource(ID);
    if (image.empty()) return;
    // SND_MEMORY tells the player that the argument is an image held in memory rather than a file
    // name.
    PlayWaveImage(image, static_cast<uint32_t>(Flags) + SND_MEMORY);
}

} // namespace gb
