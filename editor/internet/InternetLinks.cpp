#include "InternetLinks.h"

#include "platform/DirectorySearch.h"
#include "platform/Unicode.h"
#include "shell/GeneralWin32ExAPI.h"

#include <cctype>

namespace gb {
namespace {

bool MatchesAny(std::string_view text, std::initializer_list<const char*> patterns) {
    const std::string subject(text);
    for (const char* pattern : patterns)
        if (MatchesPattern(subject, pattern)) return true;
    return false;
}

// The length of the link's scheme ("https" of "https://..."), 0 when it has none.
size_t SchemeLength(std::string_view link) {
    if (link.empty() || !std::isalpha(static_cast<unsigned char>(link[0]))) return 0;
    for (size_t i = 1; i < link.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(link[i]);
        if (c == ':') return i;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

// The folder of the page: up to its last "/" for a page file, else the address
// itself ending in "/".
std::string BaseOf(std::string_view address) {
    if (MatchesAny(address, {"*.htm", "*.html", "*.shtm", "*.shtml", "*.asp", "*.cgi", "*.php"})) {
        const long slash = FindLast(1, address, "/", BinaryCompare);
        return std::string(address.substr(0, size_t(slash)));
    }
    std::string base(address);
    if (base.empty() || base.back() != '/') base += '/';
    return base;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes a "%XX" escape stands for; a "%" that starts no escape stays.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            out += char(high << 4 | low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::optional<std::string> PictureAddress(std::string_view link, std::string_view address) {
    if (!MatchesAny(link, {"*.gif", "*.jpg"})) return std::nullopt;
    if (SchemeLength(link) > 0) return std::string(link);
    if (link.substr(0, 2) == "//") {
        const size_t scheme = SchemeLength(address);
        const std::string prefix = scheme > 0 ? std::string(address.substr(0, scheme + 1)) : "http:";
        return prefix + std::string(link);
    }
    const std::string base = BaseOf(address);
    if (!link.empty() && link.front() == '/') {
        // The host part ends at the first "/" after the "//" of the scheme.
        const size_t doubleSlash = base.find("//");
        const size_t from = doubleSlash == std::string::npos ? 1 : doubleSlash + 2;
        const size_t slash = base.find('/', from);
        const size_t keep = slash == std::string::npos ? 0 : slash + 1;
        return base.substr(0, keep) + std::string(link.substr(1));
    }
    return base + std::string(link);
}

std::string PictureDisplayName(std::string_view link, int16_t source) {
    const size_t slash = link.rfind('/');
    const std::string decoded = FileNameForDisplay(PercentDecoded(slash == std::string_view::npos ? link : link.substr(slash + 1)));
    // A control character (a NUL from "%00" among them) is shown as the page wrote it:
    // in a message it would end the text and hide every failure after it.
    std::string name;
    for (unsigned char c : decoded) {
        if (c < 0x20 || c == 0x7F) {
            static const char digits[] = "0123456789ABCDEF";
            name += '%';
            name += digits[c >> 4];
            name += digits[c & 15];
        } else {
            name += char(c);
        }
    }
    return source == LinkFromAnchor ? "ﾘﾝｸ~" + name : name;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == '*' || c == '?' || c < 0x20 || c == 0x7F) return false;
    return true;
}

} // namespace gb
