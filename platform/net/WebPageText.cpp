/*
 * Turns a downloaded page's bytes into UTF-8 text. A byte-order mark wins; otherwise the charset
 * named in the content type is tried, then the one in the first meta tag that names one within the
 * first 4096 bytes. Bytes that are already valid UTF-8 are the last resort, and any other bytes go
 * through Utf8. CharsetOf reads the charset name for both the header and the meta tag.
 */
#include "WebPageText.h"

#include "platform/Cp932.h"
#include "platform/Unicode.h"

#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <optional>

namespace gb {
namespace {

// How far into a page a meta tag declaring the character set is looked for.
constexpr size_t kMetaScanBytes = 4096;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

bool IsCp932Name(const std::string& charset) {
    static const char* const names[] = {"shift_jis", "shift-jis", "sjis", "x-sjis", "cp932", "windows-31j",
                                        "ms_kanji", "csshiftjis", "ms932"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return charset == n; });
}

// The charset of the first meta tag near the start of the page that names one.
std::string MetaCharset(std::string_view bytes) {
    // Lowercased so that "<META" and "Charset=" match too.
    const std::string head = Lower(bytes.substr(0, std::min(bytes.size(), kMetaScanBytes)));
    // The +5 steps past the "<meta" just found, so each tag is read once.
    for (size_t at = head.find("<meta"); at != std::string::npos; at = head.find("<meta", at + 5)) {
        size_t end = head.find('>', at);
        // A tag cut off by the scan limit ends the search.
        if (end == std::string::npos) break;
        // Example: <meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS"> gives
        // "shift_jis".
        std::string charset = CharsetOf(std::string_view(head).substr(at, end - at));
        if (!charset.empty()) return charset;
    }
    return {};
}

std::optional<std::string> DecodeAs(const std::string& charset, std::string_view bytes) {
    if (charset.empty()) return std::nullopt;
    // The CP932 family goes to Utf8 instead of a Qt decoder.
    if (IsCp932Name(charset)) return Utf8(bytes);
    QStringDecoder decoder(charset.c_str());
    // A name Qt does not know gives nullopt, so the caller moves on to the next source.
    if (!decoder.isValid()) return std::nullopt;
    QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return text.toStdString();
}

} // namespace

std::string CharsetOf(std::string_view text) {
    const std::string lower = Lower(text);
    size_t at = lower.find("charset");
    if (at == std::string::npos) return {};
    // Steps past the seven letters of "charset".
    at += 7;
    while (at < lower.size() && (lower[at] == ' ' || lower[at] == '\t')) ++at;
    if (at >= lower.size() || lower[at] != '=') return {};
    ++at;
    while (at < lower.size() && (lower[at] == ' ' || lower[at] == '\t' || lower[at] == '"' || lower[at] == '\'')) ++at;
    size_t end = at;
    while (end < lower.size() && (std::isalnum(static_cast<unsigned char>(lower[end])) || lower[end] == '-' ||
                                  lower[end] == '_' || lower[end] == '.' || lower[end] == ':'))
        ++end;
    return lower.substr(at, end - at);
}

std::string DecodeWebPage(std::string_view bytes, std::string_view contentType) {
    // The UTF-8 mark is stripped and the rest is returned without a validity check.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        if (auto text = DecodeAs(bytes[0] == '\xFF' ? "utf-16le" : "utf-16be", bytes.substr(2))) return *text;
    }
    // The header's charset comes before the meta tag's; an empty name makes DecodeAs give nullopt
    // and is skipped.
    for (const std::string& charset : {CharsetOf(contentType), MetaCharset(bytes)}) {
        // Valid UTF-8 passes through unchanged; otherwise Qt's decoder replaces the malformed
        // sequences.
        if (charset == "utf-8" || charset == "utf8") return IsValidUtf8(bytes) ? std::string(bytes) : *DecodeAs("utf-8", bytes);
        if (auto text = DecodeAs(charset, bytes)) return *text;
    }
    return IsValidUtf8(bytes) ? std::string(bytes) : Utf8(bytes);
}

} // namespace gb
