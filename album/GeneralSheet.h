#pragma once
// The gallery list of the current album made from its folder and kept in step with it,
// the thumbnail sheet, and the loading of single pictures.
#include "platform/draw/Picture.h"
#include "platform/loader/PictureLoader.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gb {

// What a refresh found of a scanned file.
enum ScanState : int16_t { ScanUnchanged = 0, ScanChanged = 1, ScanNew = 2, ScanGone = 3 };

struct ScanEntry {
    std::string Name;
    double FileStamp = 0;
    ScanState State = ScanUnchanged;
};

extern std::vector<ScanEntry>& ScanList;

// Told how far a long loop of the sheet builder is: `done` of `total` files scanned or
// galleries laid out, so that a window can show the progress of opening an album.
using SheetProgress = std::function<void(int done, int total)>;

// Fills the scan list with the folder's files that match the patterns, sorted by name
// (a file matching two patterns is listed twice).
void ScanFolder(const std::string& folder, const std::vector<std::string>& patterns,
                const SheetProgress& progress = {});
int16_t ScanCount();
// How many pictures the last scan or refresh found in all when it found more than an
// album takes (32,767), once: the next call gives 0, so the user is told once. 0 when
// nothing was left out.
int TakeLeftOutCount();

void BuildGalleryList(bool fromFolder, const SheetProgress& progress = {});
bool RefreshGalleryList(const SheetProgress& progress = {});
void RelayoutSheet(const SheetProgress& progress = {});
// The thumbnail of gallery `index`, made first if need be: framed on the template, or
// bare at its own size.
Picture GetThumbnail(int index, bool framed);
// Decodes ahead, on the other cores, the pictures of galleries first..last that have no
// thumbnail yet, in gallery order, for the GetThumbnail calls that follow (the drawing
// into the sheet stays with GetThumbnail). Cancelling drops what was not taken.
void PrepareThumbnails(int first, int last);
void CancelPreparedThumbnails();
// What LoadPictureFile gives.
struct GalleryPicture {
    Picture picture;            // empty on an error
    std::optional<QSize> size;  // the picture's full size (within 16 bits) when a reader told
                                // it, also when its decoding then failed
    bool preview = false;       // a preview was asked for and `picture` is one
    PictureError error = PictureError::None;
};

// Decodes one picture: through every plug-in that reads it (the last one wins), else the
// platform's loader. `preview` asks for a preview; once a plug-in has none, the full
// picture is asked of it and of the plug-ins after it.
// With `fit` not empty, a full picture that the platform's loader reads and that is
// larger than `fit` comes decoded at the size it will be shown at.
GalleryPicture LoadPictureFile(const std::string& path, bool preview, QSize fit = {});

// The pattern list in use (the plug-in registry's, or the built-in one before it exists).
const std::vector<std::string>& CurrentPatterns();

} // namespace gb
