/*
 * Locates the album's Internet shortcut and reads or writes its URL entry through a ClassProfiler
 * pointed at that file.
 */
#include "AlbumUrl.h"

#include "AlbumRecords.h"
#include "platform/DirectorySearch.h"
#include "settings/AppSettings.h"
#include "settings/ClassProfiler.h"

namespace gb {

std::string AlbumUrlFile() {
    std::vector<DirectoryEntry> found = FindEntries(Album.Folder + "/*.URL", 0);
    // The first entry FindEntries returns wins; without any, "Browse.URL" in the folder is used.
    return Album.Folder + "/" + (found.empty() ? std::string("Browse.URL") : found.front().name);
}

std::string ReadAlbumUrl() {
    ClassProfiler profiler;
    profiler.ProfilePath = AlbumUrlFile();
    return profiler.ReadProfileChars("InternetShortcut", "URL", "");
}

bool WriteAlbumUrl(const std::string& address) {
    if (AppSettings.NonCreatableStream) return true;
    ClassProfiler profiler;
    profiler.ProfilePath = AlbumUrlFile();
    profiler.Links = LinkPolicy::ReplaceEntry;
    profiler.WriteProfile("InternetShortcut", "URL", address);
    return !profiler.WriteFailed();
}

} // namespace gb
