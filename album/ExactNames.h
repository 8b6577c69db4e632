#pragma once
// The exact texts of an album that its album file cannot hold.
//
// The album file stores every text in code page 932, in the layout other programs
// read, so it stays byte for byte as it is. But file names on this system are any
// bytes: "café.jpg", an emoji, a name written by another system in Shift_JIS or
// Latin-1. Stored in code page 932 such a name comes back as "caf?.jpg", which names
// no file (or, worse, a pattern). So whenever a file name or a title would not come
// back whole, its exact text is kept in a small hidden file beside the album file,
// ".Browse.GBX.names": one line per text, the gallery number, the field and the exact
// bytes in hexadecimal.
//
// An exact text is taken back only for the field it was written for and only when it
// still stores as the text the album file holds there, so a stale or foreign
// companion can never make a gallery name a file whose name differs from the stored
// one in more than the characters code page 932 lost. An album written before the
// companion existed, or without it, has its lossy file names matched to the one file
// of the folder that stores as that name and has the gallery's file time; a name
// that matches no such file, or more than one, is left as it is and names no file.
#include "AlbumRecords.h"

#include <string>

namespace gb {

std::string ExactNamesFile(const std::string& folder);

// Writes the companion of these records into the folder, or removes it when every
// text stores whole. False when it could not be written.
[[nodiscard]] bool SaveExactNames(const std::string& folder, const AlbumInfo& info);

// Gives the texts read from the folder's album file back their exact form (see above).
// `matchFiles` false takes the companion only and looks at no other file of the folder
// (a quick look at another album's record).
void RestoreExactNames(const std::string& folder, AlbumInfo& info, bool matchFiles = true);

} // namespace gb
