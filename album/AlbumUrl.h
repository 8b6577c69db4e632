#pragma once
// The web address of the current album, kept in an Internet shortcut file in the album
// folder (section "InternetShortcut", key "URL").
#include <string>

namespace gb {

// The first "*.URL" file of the album folder, else its "Browse.URL".
std::string AlbumUrlFile();
std::string ReadAlbumUrl();
// Writes the address into the shortcut file (in place of a link there, never through
// it). False (with errno) when it could not be written; true, writing nothing, with the
// setting NonCreatableStream.
[[nodiscard]] bool WriteAlbumUrl(const std::string& address);

} // namespace gb
