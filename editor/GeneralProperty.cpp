#include "GeneralProperty.h"

#include "platform/MessageBox.h"
#include "resources/StringTable.h"
#include "shell/CompanionLibraries.h"
#include "shell/GeneralWin32ExAPI.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace gb {

std::string AlbumCaption(const std::string& title) {
    // An empty title gives the program title alone, not " - " plus the program title.
    return title.empty() ? AppTitle() : title + " - " + AppTitle();
}

// Picks a section by sign and replaces everything from the first "#" to the last with the digits.
// With one section, -3 and "# 件" give "-3 件". With two or more sections, a negative value uses the
// second one, and no sign is added. Zero without a third section uses the first. "a ## b # c"
// loses " b " along with the marks.
std::string FormatCount(int32_t value, const std::string& format) {
    const std::vector<std::string> sections = SplitList(format, ";", BinaryCompare);
    std::string section = sections[0];
    bool sign = false;
    if (value < 0) {
        if (sections.size() > 1) section = sections[1];
        else sign = true;
    } else if (value == 0 && sections.size() > 2) {
        section = sections[2];
    }
    // Negated in 64 bits so that the lowest int32 value still gives its digits.
    const std::string digits = std::to_string(value < 0 ? -int64_t(value) : int64_t(value));
    const size_t first = section.find('#');
    if (first == std::string::npos) return (sign ? "-" : "") + section;
    const size_t last = section.find_last_of('#');
    return section.substr(0, first) + (sign ? "-" : "") + digits + section.substr(last + 1);
}

// "150.6%" reads "150.6" and rounds to 151. "-5", "%" and blank text give 10, "2000" gives 1000,
// and "99999" gives nullopt. A lone sign has no digit and counts as 0.
std::optional<int16_t> ZoomOfText(const std::string& text) {
    // The leading number: blanks skipped, a sign, digits, a decimal part.
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return int16_t(10);
    const size_t start = i;
    if (text[i] == '+' || text[i] == '-') ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    }
    const std::string number = text.substr(start, i - start);
    const double value = number.find_first_of("0123456789") == std::string::npos
                             ? 0.0
                             : std::nearbyint(std::strtod(number.c_str(), nullptr));
    if (value > 32767.0 || value < -32768.0) return std::nullopt;
    if (value < 10.0) return int16_t(10);
    if (value > 1000.0) return int16_t(1000);
    return int16_t(value);
}

// 12 to 15 map to entries 1 to 4, so 13 gives 2. Every other value, 0 to 11 included, gives entry
// 0.
int LiveFilterEntry(int16_t liveFilter) { return liveFilter >= 12 && liveFilter <= 15 ? liveFilter - 11 : 0; }

int16_t LiveFilterOfEntry(int entry) { return entry >= 1 && entry <= 4 ? int16_t(entry + 11) : int16_t(0); }

std::optional<std::string> MusicOfChoice(
    const std::string& albumFolder, const std::string& folder, const std::string& name, const DialogPrompts& prompts,
    const std::function<MusicCopy(const std::string& from, const std::string& to)>& copy, bool& quit) {
    quit = false;
    // The folders are compared as the file system spells them: on a file system that
    // tells letter case apart, another spelling is another folder.
    const std::string chosen = LongPathOf(folder);
    const std::string album = LongPathOf(albumFolder);
    // An empty long path never matches, so a folder it cannot resolve counts as being outside the
    // album.
    if (!chosen.empty() && chosen == album) return name;

    const int answer = prompts.Message(LoadResString(10019), MB_YESNOCANCEL | MB_ICONQUESTION);
    // Cancel, or any answer other than Yes or No, keeps the old music.
    if (answer == IDNO) return folder + "/" + name;
    if (answer != IDYES) return std::nullopt;

    const std::string from = folder + "/" + name;
    const std::string to = albumFolder + "/" + name;
    // Retry repeats the copy. Ignore, or any other choice, ends the loop and returns the name even
    // though the file did not reach the album folder.
    for (;;) {
        const MusicCopy copied = copy(from, to);
        if (copied == MusicCopy::Copied) break;
        if (copied == MusicCopy::Stopped) return std::nullopt;
        const int choice = prompts.Message(LoadResString(11305, {name}),
                                           MB_ABORTRETRYIGNORE | MB_ICONSTOP);
        if (choice == IDABORT) {
            quit = true;
            return std::nullopt;
        }
        if (choice != IDRETRY) break;
    }
    return name;
}

} // namespace gb
