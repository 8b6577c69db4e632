#include "PluginBridge.h"

#include "platform/Cp932.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "platform/GuardedCall.h"
#include "platform/ProgramState.h"
#include "platform/SharedLibrary.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <sstream>
#include <utility>

namespace gb {
namespace {

template <class Function>
Function* Bound(const char* name) {
    return BindFunction<Function>("Plugin.so", name);
}

using PictureCall = int32_t(const char*, intptr_t, uint32_t, void**, void**, SpiProgress, intptr_t);

// How long a call into a plug-in may take: a question about a file, and a decoding.
int kAskMs = 10000;
int kDecodeMs = 60000;

std::function<void()>& FailureHandler() {
    static std::function<void()> handler;
    return handler;
}

// The plug-ins that crashed or hung, kept in the settings folder so that the next start
// skips them too: one line each, "<size> <modified> <path>". A plug-in file that
// changed since (an update) is tried again.
constexpr char kFailedList[] = "FailedPlugins.txt";

// What tells one version of a plug-in file from another.
struct Version {
    long long size = -1, modified = 0;
    bool operator==(const Version&) const = default;
};
Version VersionOf(const std::string& path) {
    return {(long long)FileSize(path).value_or(uint64_t(-1)), (long long)ModifiedTime(path).value_or(0)};
}

struct FailedPlugin {
    std::string path;
    Version version;
};

// Guards the state below: plug-ins may be called from more than one thread.
std::mutex bridgeLock;

struct BridgeState {
    std::string loaded;              // the plug-in LinkStart loaded, "" for none
    std::vector<FailedPlugin> failed;
    bool read = false;
    std::vector<std::string> unreported; // failed in this run, not told yet
};
BridgeState& State() { return ProgramPart<BridgeState>(); }

std::string FailedListFile() { return SettingsFolder() + "/" + kFailedList; }

void ReadFailed(BridgeState& s) {
    if (s.read) return;
    s.read = true;
    std::optional<std::string> text = ReadFileBytes(FailedListFile(), 1 << 20);
    if (!text) return;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        long long size = 0, modified = 0;
        int at = -1;
        if (std::sscanf(line.c_str(), "%lld %lld %n", &size, &modified, &at) != 2 || at < 0) continue;
        FailedPlugin f{line.substr(size_t(at)), VersionOf(line.substr(size_t(at)))};
        // Still the very file that failed: skipped.
        if (f.version == Version{size, modified}) s.failed.push_back(f);
    }
}

bool HasFailed(BridgeState& s, const std::string& path) {
    ReadFailed(s);
    return std::any_of(s.failed.begin(), s.failed.end(), [&](const FailedPlugin& f) { return f.path == path; });
}

// False when it was known already.
bool RecordFailure(BridgeState& s, const std::string& path) {
    ReadFailed(s);
    if (path.empty() || HasFailed(s, path)) return false;
    s.failed.push_back({path, VersionOf(path)});
    s.unreported.push_back(path);
    std::string text;
    for (const FailedPlugin& f : s.failed)
        text += std::to_string(f.version.size) + " " + std::to_string(f.version.modified) + " " + f.path + "\n";
    // Without the list the plug-in is still skipped for this run.
    (void)WriteFileBytes(FailedListFile(), text);
    return true;
}

// Runs one call into the loaded plug-in under the guard; a crash or a hang drops the
// plug-in for good and gives `failed`.
template <class Result, class Call>
Result Guarded(int timeoutMs, Result failed, Call call, bool evenAfterFailure = false) {
    BridgeState& s = State();
    std::string loaded;
    {
        std::lock_guard hold(bridgeLock);
        loaded = s.loaded;
        // A plug-in that failed in this call's run already is not called again.
        if (!evenAfterFailure && !loaded.empty() && HasFailed(s, loaded)) return failed;
    }
    Result result = failed;
    const CallEnd end = RunGuarded([&] { result = call(); }, timeoutMs);
    if (end == CallEnd::Returned) return result;
    {
        std::lock_guard hold(bridgeLock);
        if (!RecordFailure(s, loaded)) return failed;
    }
    // The user is told once the call that failed is behind us, on the user-interface
    // thread.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] {
            if (FailureHandler()) FailureHandler()();
        }, Qt::QueuedConnection);
    return failed;
}

} // namespace

void LinkStart(const std::string& path) {
    static auto* f = Bound<int32_t(const char*)>("LinkStart");
    if (!f) return;
    BridgeState& s = State();
    {
        std::lock_guard hold(bridgeLock);
        // A plug-in that crashed or hung is not loaded again; nor one that others could
        // have written. The bridge then holds none, and every call answers as without.
        if (HasFailed(s, path) || !IsTrustedLibraryFile(path)) return;
        s.loaded = path;
    }
    Guarded<int32_t>(kAskMs, 0, [&] { return f(Cp932(path).c_str()); });
}

void LinkQuit() {
    static auto* f = Bound<void()>("LinkQuit");
    if (!f) return;
    // Also a plug-in that failed is let go of (under the guard: its ending may fail too).
    Guarded<int>(
        kAskMs, 0,
        [&] {
            f();
            return 0;
        },
        true);
    std::lock_guard hold(bridgeLock);
    State().loaded.clear();
}

int32_t PluginPropertyAPI(int32_t infoNumber, char* buffer, int32_t bufferLength) {
    static auto* f = Bound<int32_t(int32_t, char*, int32_t)>("PluginPropertyAPI");
    return f ? Guarded<int32_t>(kAskMs, 0, [&] { return f(infoNumber, buffer, bufferLength); }) : 0;
}

int32_t PluginIsSupportedAPI(const std::string& fileName, intptr_t head) {
    static auto* f = Bound<int32_t(const char*, intptr_t)>("PluginIsSupportedAPI");
    return f ? Guarded<int32_t>(kAskMs, 0, [&] { return f(Cp932(fileName).c_str(), head); }) : 0;
}

int32_t PhotoPropertyAPI(const std::string& fileName, intptr_t offset, uint32_t flag, SpiPictureInfo* info) {
    static auto* f = Bound<int32_t(const char*, intptr_t, uint32_t, SpiPictureInfo*)>("PhotoPropertyAPI");
    return f ? Guarded<int32_t>(kAskMs, SPI_INTERNAL_ERROR, [&] { return f(Cp932(fileName).c_str(), offset, flag, info); })
             : 0;
}

int32_t ExecutePhotoAPI(const std::string& fileName, intptr_t offset, uint32_t flag, void** bitmapInfo,
                        void** pixels) {
    static auto* f = Bound<PictureCall>("ExecutePhotoAPI");
    return f ? Guarded<int32_t>(kDecodeMs, SPI_INTERNAL_ERROR,
                                [&] { return f(Cp932(fileName).c_str(), offset, flag, bitmapInfo, pixels, nullptr, 0); })
             : SPI_NOT_IMPLEMENTED;
}

int32_t ExecuteThumbnailAPI(const std::string& fileName, intptr_t offset, uint32_t flag, void** bitmapInfo,
                            void** pixels) {
    static auto* f = Bound<PictureCall>("ExecuteThumbnailAPI");
    return f ? Guarded<int32_t>(kDecodeMs, SPI_INTERNAL_ERROR,
                                [&] { return f(Cp932(fileName).c_str(), offset, flag, bitmapInfo, pixels, nullptr, 0); })
             : SPI_NOT_IMPLEMENTED;
}

std::vector<std::string> TakeFailedPluginNotice() {
    std::lock_guard hold(bridgeLock);
    return std::exchange(State().unreported, {});
}

void SetPluginFailureHandler(std::function<void()> handler) { FailureHandler() = std::move(handler); }

void SetPluginTimeLimits(int askMs, int decodeMs) {
    kAskMs = askMs;
    kDecodeMs = decodeMs;
}

std::vector<std::string> FailedPlugins() {
    BridgeState& s = State();
    std::lock_guard hold(bridgeLock);
    ReadFailed(s);
    std::vector<std::string> paths;
    for (const FailedPlugin& f : s.failed) paths.push_back(f.path);
    return paths;
}

} // namespace gb
