/*
 * Handles single characters and byte strings: case folding, stepwise UTF-8 decoding, and choosing
 * how to show a file name whose encoding is unknown.
 */
#include "Unicode.h"

#include "Cp932.h"

#include <QChar>
#include <QString>
#include <QStringDecoder>

namespace gb {

char32_t FoldCase(char32_t c) {
    // ASCII folds without Qt: 'A' plus 32 is 'a'.
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

char32_t DecodeUtf8(std::string_view s, size_t at, size_t& length) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = b(at);
    // The lead byte gives the length, so 0xC3 (0xC3 >> 5 is 6) starts two bytes. "é" is C3 A9,
    // decoded as (0x03 << 6) | 0x29 = 0xE9. `at` must be inside `s`.
    size_t need = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (need == 0 || at + need > s.size()) {
        length = 1;
        return lead;
    }
    char32_t c = need == 1 ? lead : need == 2 ? (lead & 0x1F) : need == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (size_t i = 1; i < need; ++i) {
        if ((b(at + i) & 0xC0) != 0x80) {
            length = 1;
            return lead;
        }
        c = (c << 6) | (b(at + i) & 0x3F);
    }
    length = need;
    return c;
}

bool IsValidUtf8(std::string_view bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !decoder.hasError();
}

std::string FileNameForDisplay(std::string_view name) {
    if (IsValidUtf8(name)) return std::string(name);
    Converted cp932 = FromCp932(name);
    if (cp932.exact) return cp932.text;
    // Latin-1 maps every byte to a character, so this last fallback always gives text.
    return QString::fromLatin1(name.data(), qsizetype(name.size())).toStdString();
}

} // namespace gb
