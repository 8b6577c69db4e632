// libFuzzer target for the library list reader: any bytes in Library.LST must read
// without a crash, and the entries read must write back to a file that reads back as
// the same entries. Run fuzz.sh.
#include "library/LibraryListFormat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<gb::LibraryEntry> entries = gb::LibraryListFormat::Parse(bytes);
    // One entry per line that holds more than blanks: never more than the lines.
    if (entries.size() > size) __builtin_trap();
    const std::vector<gb::LibraryEntry> again = gb::LibraryListFormat::Parse(gb::LibraryListFormat::Format(entries));
    if (again.size() != entries.size()) __builtin_trap();
    for (size_t i = 0; i < entries.size(); ++i)
        if (again[i].IsLibrary != entries[i].IsLibrary || again[i].Text != entries[i].Text) __builtin_trap();
    return 0;
}
