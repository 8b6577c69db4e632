#pragma once
// The program's calls into the plug-in bridge library Plugin.so, bound at the first
// call. Paths are UTF-8 here and cross in code page 932. Without the library every call
// answers as if no plug-in were loaded.
#include "plugins/sdk/PicturePlugin.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gb {

// Every call into a plug-in runs under a guard (platform/GuardedCall.h): a plug-in that
// crashes or hangs is ended there, never the program, and is not loaded again, in this
// run or the next ones, until its file changes. LinkStart loads no plug-in that others
// could have written either.
void LinkStart(const std::string& path);
void LinkQuit();
int32_t PluginPropertyAPI(int32_t infoNumber, char* buffer, int32_t bufferLength);
int32_t PluginIsSupportedAPI(const std::string& fileName, intptr_t head);
int32_t PhotoPropertyAPI(const std::string& fileName, intptr_t offset, uint32_t flag, SpiPictureInfo* info);
int32_t ExecutePhotoAPI(const std::string& fileName, intptr_t offset, uint32_t flag, void** bitmapInfo,
                        void** pixels);
int32_t ExecuteThumbnailAPI(const std::string& fileName, intptr_t offset, uint32_t flag, void** bitmapInfo,
                            void** pixels);

// The plug-ins that crashed or hung in this run and were not told yet (once each).
std::vector<std::string> TakeFailedPluginNotice();
// Told (on the user-interface thread, after the call that failed has ended) when a
// plug-in crashed or hung.
void SetPluginFailureHandler(std::function<void()> handler);
// The time limits of calls into plug-ins (a test seam): a question, and a decoding.
void SetPluginTimeLimits(int askMs, int decodeMs);
// Every plug-in skipped because it crashed or hung (in this run or an earlier one).
std::vector<std::string> FailedPlugins();

} // namespace gb
