/*
 * Reads HTML tags for the Internet search. ScanTags finds each "<" and the next ">" and passes the
 * text between them to ParseTag. ParseTag turns line breaks and tabs into blanks, tightens blanks
 * around "=", and marks blanks outside quotes as separators. It then splits the result into a name
 * and at most kMaxTagAttributes name/value pairs, taking one quote off each end of a value.
 * SameName compares two names code point by code point, folding case.
 */
#include "HtmlTags.h"

#include "platform/Unicode.h"
#include "shell/GeneralWin32ExAPI.h"

namespace gb {
namespace {

// MarkSeparators writes this into blanks outside quotes, and ParseTag splits at it; one already in
// the tag text splits there too.
constexpr char kSeparator = '\x0C';

// Removes one blank directly before and one directly after every "=", left to right,
// in one pass: "src = a" becomes "src=a", "src  =b" becomes "src =b".
std::string TightenEquals(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
            continue;
        }
        if (!out.empty() && out.back() == ' ') out.pop_back();
        out += '=';
        if (i + 1 < text.size() && text[i + 1] == ' ') ++i;
    }
    return out;
}

// Blanks outside quotes become separators. Double quotes and apostrophes flip the
// same flag, so an apostrophe inside a double-quoted value flips it too.
bool MarkSeparators(std::string& text) {
    bool quoted = false, any = false;
    for (char& c : text) {
        if (c == '"' || c == '\'') {
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            c = kSeparator;
            any = true;
        }
    }
    return any;
}

std::string Unquoted(std::string value) {
    // Each end is checked on its own, so mismatched quotes are both removed, and a value of a lone
    // quote becomes empty.
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) value.erase(0, 1);
    if (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.pop_back();
    return value;
}

} // namespace

bool SameName(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        size_t la = 0, lb = 0;
        // One code point is decoded from each side per step, so letters of different byte lengths
        // still compare; "im" against "img" stops with j at 2 of 3 and returns false.
        char32_t ca = DecodeUtf8(a, i, la), cb = DecodeUtf8(b, j, lb);
        if (ca != cb && FoldCase(ca) != FoldCase(cb)) return false;
        i += la;
        j += lb;
    }
    return i == a.size() && j == b.size();
}

TagInfo ParseTag(std::string_view tag) {
    TagInfo info;
    if (!tag.empty() && tag.front() == '!') {
        info.Name = std::string(tag);
        return info;
    }
    // "\r\n" is replaced first so a Windows line break becomes one blank, not two.
    std::string text = ReplaceAll(tag, "\r\n", " ", BinaryCompare);
    for (const char* blankLike : {"\r", "\n", "\t"}) text = ReplaceAll(text, blankLike, " ", BinaryCompare);
    text = TightenEquals(text);
    if (!MarkSeparators(text)) {
        info.Name = text;
        return info;
    }
    const size_t first = text.find(kSeparator);
    info.Name = text.substr(0, first);
    for (const std::string& piece : SplitList(std::string_view(text).substr(first + 1), std::string(1, kSeparator),
                                              BinaryCompare)) {
        // Runs of blanks leave empty pieces: "img  src=x" splits into "" and "src=x".
        if (piece.empty()) continue;
        // Attributes past the limit are dropped.
        if (info.Attributes.size() == kMaxTagAttributes) break;
        const size_t equals = piece.find('=');
        if (equals == std::string::npos) info.Attributes.push_back({piece, ""});
        else info.Attributes.push_back({piece.substr(0, equals), Unquoted(piece.substr(equals + 1))});
    }
    return info;
}

std::vector<TagInfo> ScanTags(std::string_view text) {
    std::vector<TagInfo> tags;
    size_t from = 0;
    for (;;) {
        const size_t open = text.find('<', from);
        if (open == std::string_view::npos) break;
        tags.emplace_back();
        const size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) break;
        tags.back() = ParseTag(text.substr(open + 1, close - open - 1));
        from = close + 1;
    }
    return tags;
}

} // namespace gb
