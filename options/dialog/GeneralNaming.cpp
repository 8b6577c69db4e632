/*
 * Applies the gallery dialog's pages to an AlbumInfo and computes the sizes the album page shows.
 * Titles are written straight into the album; folder and file renames go through RenameEntry,
 * which loops over TryRename and asks the user through DialogPrompts whether to retry under
 * another name. Numbered titles take two steps: PlanNumbering splits the typed title around its
 * markers once, then NumberedTitle builds each title from a running value seeded by StartValueOf.
 */
#include "GeneralNaming.h"

#include "platform/FileIO.h"
#include "platform/MessageBox.h"
#include "resources/StringTable.h"
#include "shell/CompanionLibraries.h"
#include "shell/GeneralWin32ExAPI.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace gb {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLineBreak = "\r\n";

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The name after the last "/" of a path.
std::string LastComponent(const std::string& path) {
    // The result is used as a 1-based position: for "/a/b" it is 3, and substr(3) gives "b"; 0 or
    // less returns the whole path.
    const long slash = FindLast(1, path, "/", BinaryCompare);
    return slash > 0 ? path.substr(size_t(slash)) : path;
}


// One attempt. The platform's rename would replace an entry of the new name, so an
// existing entry refuses the rename unless it is the renamed entry itself (the same
// name, or a spelling the file system takes for the same entry).
bool TryRename(const std::string& folder, const std::string& oldName, const std::string& newName) {
    if (!IsEntryName(oldName) || !IsEntryName(newName)) return false;
    const fs::path from = fs::path(folder) / oldName;
    const fs::path to = fs::path(folder) / newName;
    std::error_code error;
    // symlink_status reports a link itself, so a dangling link still counts as an entry; a missing
    // entry, or one whose status cannot be read, refuses.
    if (!fs::exists(fs::symlink_status(from, error))) return false;
    if (oldName == newName) return true;
    // equivalent lets a rename that only changes the spelling pass when the file system takes both
    // paths for the same entry.
    if (fs::exists(fs::symlink_status(to, error)) && !fs::equivalent(from, to, error)) return false;
    return RenameFile(from.string(), to.string());
}

std::string RenameRefusedText(const std::string& oldName, const std::string& newName) {
    return LoadResString(10013) + kLineBreak + kLineBreak + "\t'" + oldName + "' から" + kLineBreak + "\t'" + newName +
           "' へ";
}

std::string Digits(long value, int width) {
    // The value is negated as long long so the smallest long does not overflow; padding never
    // cuts, so Digits(1234, 3) is "1234" and Digits(-7, 3) is "-007".
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : static_cast<long long>(value));
    if (int(digits.size()) < width) digits.insert(0, size_t(width - int(digits.size())), '0');
    return (value < 0 ? "-" : "") + digits;
}

// Renames a gallery's file after its title, keeping the extension.
void RenameGalleryFile(GalleryInfo& gallery, const std::string& folder, const DialogPrompts& prompts) {
    const long dot = FindLast(1, gallery.FileName, ".", BinaryCompare);
    // The extension keeps its dot and comes from the last one, so "a.b.jpg" keeps ".jpg"; a
    // refused rename leaves FileName at the old name that RenameEntry returns.
    const std::string extension = dot > 0 ? gallery.FileName.substr(size_t(dot - 1)) : std::string();
    gallery.FileName = RenameEntry(prompts, folder, gallery.FileName, gallery.Title + extension);
}

// The galleries 1 ... GalleryCount that the list really holds.
int GalleryTotal(const AlbumInfo& album) {
    // GalleryCount 10 with 8 entries gives 8, so Gallery(i) for i from 1 stays inside the list; a
    // negative count gives 0.
    return std::clamp(int(album.GalleryCount), 0, int(album.Galleries.size()));
}

} // namespace

// Padded "Day **" gives Prefix "Day ", Suffix "", Digits 2; Plain "Trip" becomes "Trip #",
// Amended, Prefix "Trip ". Text between the first and last marker is dropped: Padded "A*b*c" gives
// Prefix "A", Suffix "c".
NumberingPlan PlanNumbering(const std::string& title, Numbering kind) {
    NumberingPlan plan;
    plan.Title = title;
    const char marker = kind == Numbering::Padded ? '*' : '#';
    if (plan.Title.find(marker) == std::string::npos) {
        plan.Title += kind == Numbering::Padded ? " *****" : " #";
        plan.Amended = true;
    }
    const size_t first = plan.Title.find(marker);
    const size_t last = plan.Title.rfind(marker);
    plan.Prefix = plan.Title.substr(0, first);
    plan.Suffix = plan.Title.substr(last + 1);
    if (kind == Numbering::Padded) plan.Digits = int(std::count(plan.Title.begin(), plan.Title.end(), '*'));
    return plan;
}

// Plain writes nothing for 0, so "Trip #" at 0 gives "Trip "; padding widens but never cuts, so
// "Day **" at 123 gives "Day 123".
std::string NumberedTitle(const NumberingPlan& plan, long value) {
    std::string index;
    if (plan.Digits > 0) index = Digits(value, plan.Digits);
    else if (value != 0) index = std::to_string(value);
    return plan.Prefix + index + plan.Suffix;
}

// At least one mantissa digit and, after an "e", one exponent digit are needed: ".5" and "5."
// pass, while ".", "1e", "" and "inf" fail.
bool IsNumericText(const std::string& text) {
    const std::string t = Trimmed(text);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++exponent;
        if (exponent == 0) return false;
    }
    return i == t.size();
}

int16_t StartValueOf(const std::string& text) {
    if (!IsNumericText(text)) return 1;
    // Text that passed IsNumericText holds no letters but an exponent, so strtod only sees plain
    // numbers; "1e999" overflows to infinity and is held at 32767. Under the default rounding mode
    // "2.5" gives 2 and "3.5" gives 4.
    const double value = std::nearbyint(std::strtod(Trimmed(text).c_str(), nullptr));
    if (!(value >= -32768.0)) return -32768;
    if (value > 32767.0) return 32767;
    return int16_t(value);
}

DialogPrompts DialogPrompts::OwnedBy(Hwnd owner) {
    DialogPrompts prompts;
    prompts.Message = [owner](const std::string& text, uint32_t style) { return MsgBox(owner, text, AppTitle(), style); };
    prompts.Input = [owner](const std::string& prompt, const std::string& defaultText) {
        std::string answer;
        InputBox(owner, prompt, AppTitle(), defaultText, answer);
        return answer;
    };
    return prompts;
}

std::string RenameEntry(const DialogPrompts& prompts, const std::string& folder, const std::string& oldName,
                        std::string newName) {
    // Each refusal shows message 10013 with the old and new name on tab-indented lines, with Retry
    // and Cancel; any button but Retry keeps oldName.
    for (;;) {
        if (TryRename(folder, oldName, newName)) return newName;
        if (prompts.Message(RenameRefusedText(oldName, newName), MB_RETRYCANCEL | MB_ICONSTOP) != IDRETRY) return oldName;
        // The input box offers the refused name for editing; an empty answer keeps oldName, any
        // other is tried untrimmed.
        const std::string answer = prompts.Input(LoadResString(10014), newName);
        if (answer.empty()) return oldName;
        newName = answer;
    }
}

void ApplyAlbumPage(AlbumInfo& album, const AlbumPageValues& values, const DialogPrompts& prompts) {
    album.Title = values.Title;
    if (!values.RenameFolder) return;
    const long slash = FindLast(1, album.Folder, "/", BinaryCompare);
    if (slash <= 0) return;
    // parent keeps its trailing slash, so "/x/Old" becomes "/x/" plus the name RenameEntry
    // returns; the title was already set above, even when no rename happens.
    const std::string parent = album.Folder.substr(0, size_t(slash));
    std::string old = LastComponent(LongPathOf(album.Folder));
    if (old.empty()) old = LastComponent(album.Folder);
    album.Folder = parent + RenameEntry(prompts, parent, old, album.Title);
}

bool ApplyGalleryPage(AlbumInfo& album, const GalleryPageValues& values, const DialogPrompts& prompts,
                      const std::function<void(int done, int total)>& renamed) {
    const bool numbering = values.Option == Numbering::Plain || values.Option == Numbering::Padded;
    NumberingPlan plan;
    long value = 0;
    if (numbering) {
        plan = PlanNumbering(values.Title, values.Option);
        if (plan.Amended) {
            const std::string question =
                LoadResString(10015) + kLineBreak + kLineBreak + "\t'" + plan.Title + "'";
            if (prompts.Message(question, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return false;
        }
        // The running number is not limited to 16 bits, so a numbering that passes
        // 32767 goes on counting instead of wrapping.
        value = StartValueOf(values.StartText);
    }
    // Selected galleries are counted first so the callback reports a fixed total; done counts each
    // selected gallery whose rename was tried, refused or not.
    int total = 0, done = 0;
    for (int i = 1; i <= GalleryTotal(album); ++i) total += album.Gallery(i).Selected ? 1 : 0;
    for (int i = 1; i <= GalleryTotal(album); ++i) {
        GalleryInfo& gallery = album.Gallery(i);
        if (!gallery.Selected) continue;
        // value advances only on selected galleries: with 1, 3 and 4 selected, Padded "Day **" and
        // start "9" give "Day 09", "Day 10", "Day 11".
        gallery.Title = numbering ? NumberedTitle(plan, value++) : values.Title;
        if (!values.RenameFiles) continue;
        RenameGalleryFile(gallery, album.Folder, prompts);
        if (renamed) renamed(++done, total);
    }
    return true;
}

bool FolderBearsTitle(const AlbumInfo& album) { return LastComponent(album.Folder) == album.Title; }

uint64_t GalleryBytes(const AlbumInfo& album) {
    uint64_t total = 0;
    for (int i = 1; i <= GalleryTotal(album); ++i)
        total += FileSize(album.Folder + "/" + album.Gallery(i).FileName).value_or(0);
    return total;
}

std::string FormatByteCount(uint64_t bytes) {
    std::string digits = std::to_string(bytes);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Short counts were padded to four digits, so 5 gives "0,005"; a comma goes before each
        // digit whose remaining count, itself included, is a multiple of three, giving
        // "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped + ". ﾊﾞｲﾄ";
}

} // namespace gb
