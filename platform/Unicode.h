#pragma once
// Unicode character steps on UTF-8 texts.
#include <string>
#include <string_view>

namespace gb {

// The simple case folding of one character (for comparisons without regard to case).
char32_t FoldCase(char32_t c);

// Decodes the character at `text[at]` and returns it; `length` receives its byte count
// (1 for an invalid byte, which decodes as itself).
char32_t DecodeUtf8(std::string_view text, size_t at, size_t& length);

// Whether the bytes are valid UTF-8.
bool IsValidUtf8(std::string_view bytes);

// A file name as the user reads it. File names are bytes: a name in UTF-8 is itself;
// one written by another system in code page 932 (Shift_JIS) reads as that when it is
// exact code page 932, any other as Latin-1.
std::string FileNameForDisplay(std::string_view name);

} // namespace gb
