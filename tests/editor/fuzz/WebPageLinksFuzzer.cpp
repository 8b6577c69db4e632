// libFuzzer target for the web page link reader: any page bytes, in any declared
// character set, must scan without a crash, and every picture found must resolve to an
// address and get a display name that is UTF-8; a name counted as plain can never
// leave the album folder or hide in it. Run fuzz.sh.
#include "editor/internet/HtmlTags.h"
#include "editor/internet/InternetLinks.h"
#include "platform/Unicode.h"
#include "platform/net/WebPageText.h"

#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool SameName(const std::string& a, const char* b) {
    if (a.size() != std::char_traits<char>::length(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses what the server declared.
    static const char* const types[] = {"", "text/html", "text/html; charset=Shift_JIS", "text/html; charset=utf-8",
                                        "text/html; charset=iso-8859-1", "text/html; charset=x-unknown"};
    const char* type = types[data[0] % (sizeof types / sizeof *types)];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string text = gb::DecodeWebPage(bytes, type);
    for (const gb::TagInfo& tag : gb::ScanTags(text)) {
        const bool image = SameName(tag.Name, "img"), anchor = SameName(tag.Name, "a");
        if (!image && !anchor) continue;
        for (const gb::TagAttribute& attribute : tag.Attributes) {
            if (!SameName(attribute.Name, image ? "src" : "href")) continue;
            for (const char* page : {"http://example.org/dir/index.html", "http://example.org/dir", "file:///tmp/a/"}) {
                std::optional<std::string> address = gb::PictureAddress(attribute.Value, page);
                if (!address) continue;
                Check(!address->empty());
                const std::string name =
                    gb::PictureDisplayName(attribute.Value, image ? gb::LinkFromImage : gb::LinkFromAnchor);
                Check(gb::IsValidUtf8(name));
                if (gb::IsPlainFileName(name)) {
                    Check(name.find('/') == std::string::npos && name.find('\\') == std::string::npos);
                    Check(name.front() != '.');
                    for (unsigned char c : name) Check(c >= 0x20 && c != 0x7F);
                }
            }
        }
    }
    return 0;
}
