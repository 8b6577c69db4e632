#pragma once
// The thumbnails of the galleries that lie past the sheet's last cell.
//
// The sheet stored in the album file holds 512 cells (with the usual geometry), and the
// album file stays byte for byte as other programs read it. A folder of 5,000 pictures
// is still a usable album: the thumbnails of galleries 513 and on are kept here, each
// as a small JPEG picture, and beside the album file in a hidden companion of their own,
// ".Browse.GBX.thumbs". The album file stores those galleries as having no thumbnail
// in the sheet, which is true.
//
// A thumbnail is kept for one file at one modification time: a gallery whose file
// changed, or a companion written for other files, gives no thumbnail, and it is made
// again from the picture.
#include "AlbumRecords.h"

#include <QImage>

#include <string>

namespace gb {

std::string SheetOverflowFile(const std::string& folder);

// Forgets every kept thumbnail (another album opens).
void ForgetOverflowThumbnails();

// Keeps the thumbnail of gallery `g` (its file name and time).
void KeepOverflowThumbnail(const GalleryInfo& g, const QImage& thumbnail);
// The thumbnail kept for `g`, null when none is kept for its file at its time.
QImage OverflowThumbnail(const GalleryInfo& g);
bool HasOverflowThumbnail(const GalleryInfo& g);

// Reads the folder's companion into the kept thumbnails (nothing when it has none or
// it is damaged), and marks the galleries of `info` that lie past the sheet and have a
// thumbnail there as made outside the sheet.
void LoadOverflowThumbnails(const std::string& folder, AlbumInfo& info);

// Writes the companion with the thumbnails of the galleries of `info` that are made
// outside the sheet, or removes it when there are none. Nothing is written when it
// would hold what it holds already. False when it could not be written or removed.
[[nodiscard]] bool SaveOverflowThumbnails(const std::string& folder, const AlbumInfo& info);

} // namespace gb
