// libFuzzer target for the settings reader: any bytes in Glimmerbox.INI must read
// without a crash or an endless loop, and what is written back must read back.
// Run fuzz.sh.
#include "platform/FileIO.h"
#include "platform/PrivateProfile.h"
#include "settings/ClassProfiler.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& File() {
    static const std::string file = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/settings-fuzz-" + std::to_string(getpid()) + ".ini";
    }();
    return file;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(gb::WriteFileBytes(File(), bytes));
    {
        // The reads of the start: numbers, texts, and the counts of the lists.
        gb::ClassProfiler p;
        p.ProfilePath = File();
        p.ReadProfileNums("Main", "X", 0);
        p.ReadProfileBool("Main", "QuickViewer", false);
        Check(p.ReadProfileChars("Theater", "Placement", "").size() <= 254 * 3);
        for (const char* section : {"History", "Favorite", "Plugin"}) {
            for (const std::string& key : p.ReadProfileKeys(section)) p.ReadProfileChars(section, key, "");
        }
        const int32_t recent = p.ReadProfileListCount("History", "Recent");
        Check(recent >= 0 && recent <= 0x7FFF);
        std::optional<int32_t> family = p.ReadProfileCount("Favorite", "Family");
        Check(!family || (*family >= 0 && *family <= 0x7FFF));
        const int32_t plugins = p.ReadProfileListCount("Plugin", "Plugins");
        Check(plugins >= 0 && plugins <= 0x7FFF);

        // The writes of the exit, as one batch: they read back, and the rest of the
        // file is kept.
        p.HoldWrites();
        p.ClearProfileSection("History");
        p.WriteProfile("History", "Recent", 2);
        p.WriteProfile("History", "1", std::string("/写真/旅行"));
        p.WriteProfile("Main", "X", -20);
        p.Flush();
    }
    gb::ClassProfiler again;
    again.ProfilePath = File();
    Check(again.ReadProfileNums("History", "Recent", -1) == 2);
    Check(again.ReadProfileChars("History", "1", "") == "/写真/旅行");
    Check(again.ReadProfileListCount("History", "Recent") >= 1);
    Check(again.ReadProfileNums("Main", "X", 0) == -20);
    (void)gb::RemoveFile(File());
    return 0;
}
