#pragma once
// Opening and closing the current album: the album file "Browse.GBX" in the album
// folder and the two work files that carry the thumbnail sheet while the album is open.
#include "AlbumRecords.h"

#include <string>

namespace gb {

// Makes the folder the current album, reading its album file if there is one.
void LoadAlbum(const std::string& folder);

// How the writing of the current album ended.
enum class AlbumSaveStatus {
    Saved,       // the album file was written
    NotWanted,   // the setting NonCreatableStream: by the user's choice nothing is written
    FolderGone,  // the album folder is no longer there (renamed, removed, unmounted)
    WriteFailed, // the album file, or the names beside it, could not be written (`error`)
    KeptBeside,  // the album file changed on disk since it was read (another program or
                 // person saved it): it stays, and ours was written beside it as `keptAs`
};
struct AlbumSaveResult {
    AlbumSaveStatus status = AlbumSaveStatus::Saved;
    int error = 0;      // WriteFailed: the system's error number
    std::string keptAs; // KeptBeside: the file our album went to
    // The album is closed: nothing of it waits to be written.
    bool Closed() const { return status != AlbumSaveStatus::FolderGone && status != AlbumSaveStatus::WriteFailed; }
};

// Writes the current album to the folder's album file, removes the work files and
// lets go of the sheet. When the album could not be written (FolderGone, WriteFailed)
// it stays open as it was, edits and all, so that the caller can tell the user and try
// again, or let it go with CloseAlbumUnsaved once the user knows.
[[nodiscard]] AlbumSaveResult SaveAlbum(const std::string& folder);
// Closes the current album without writing it.
void CloseAlbumUnsaved();
// The file of gallery `g` in the album folder; "" when its name is no plain name of an
// entry of that folder (a hostile album file may name "../x" or "/etc/x"): nothing is
// then read, shown, renamed or sent to the trash for it.
std::string GalleryFile(const std::string& folder, const GalleryInfo& g);

// The record of another folder's album file (an empty record when it has none),
// without touching the current album.
AlbumInfo ReadAlbumInfo(const std::string& folder);

void CreateWorkFiles();
void DeleteWorkFiles();

// The album file of a folder, and the name a damaged one is kept under when a new one
// takes its place (a later damaged file gets ".2", ".3" ... after it, never an
// earlier copy's name).
std::string AlbumFilePath(const std::string& folder);
std::string DamagedAlbumFilePath(const std::string& folder);
// Where an album is written when its album file changed on disk while it was open
// (".2", ".3" ... after it when taken).
std::string KeptAlbumFilePath(const std::string& folder);

// The path where the last LoadAlbum kept an album file it could not read, once: the
// next call gives "" (so the user is told once). "" when nothing was kept.
std::string TakeDamagedAlbumNotice();

// The work files of the open album ("" when none).
const std::string& BitmapWorkFile();
const std::string& JpegWorkFile();

} // namespace gb
