#include "GeneralAlbum.h"

#include "AlbumFileFormat.h"
#include "ExactNames.h"
#include "FormEngine.h"
#include "SheetOverflow.h"
#include "engine/ClassEngine.h"
#include "platform/Conventions.h"
#include "platform/EventLog.h"
#include "platform/FileIO.h"
#include "platform/FileReplace.h"
#include "platform/loader/PictureFile.h"
#include "platform/ProgramState.h"
#include "settings/AppSettings.h"
#include "shell/CompanionLibraries.h"
#include "shell/GeneralWin32ExAPI.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace gb {

AlbumInfo& Album = ProgramPart<AlbumInfo>();
AlbumExtra& Extra = ProgramPart<AlbumExtra>();

namespace {

// The work files of this process (made once at start-up, removed at exit).
struct WorkFiles {
    std::string bitmap, jpeg;
} work;

// A thumbnail as the stored sheet holds it: which file, of which time, where.
struct StoredThumb {
    std::string name;
    double stamp;
    int16_t left, top, width, height;
    bool operator==(const StoredThumb&) const = default;
};
// What the current album's file was when it was read; part of the program's state.
struct AlbumFileState {
    // Where LoadAlbum kept an album file it could not read, until the caller asks.
    std::string keptDamagedFile;
    // The thumbnails of the sheet as it was read. When the sheet cannot be encoded
    // again, the old one is stored, and only these thumbnails may claim to be in it.
    std::vector<StoredThumb> storedThumbs;
    // The album file as it was read (size -1: there was none), so that a file another
    // program or person wrote meanwhile is never written over unseen.
    FileIdentity readFile;
};
std::string& keptDamagedFile = ProgramPart<AlbumFileState>().keptDamagedFile;
std::vector<StoredThumb>& storedThumbs = ProgramPart<AlbumFileState>().storedThumbs;
FileIdentity& readFile = ProgramPart<AlbumFileState>().readFile;

StoredThumb ThumbOf(const GalleryInfo& g) {
    return {g.FileName, g.FileStamp, g.CellLeft, g.CellTop, g.ThumbWidth, g.ThumbHeight};
}

// No album file is larger than this: a full sheet is a few megabytes.
constexpr uint64_t kMaxAlbumFile = uint64_t(256) << 20;

std::string FolderName(const std::string& folder) {
    long slash = FindLast(1, folder, "/", BinaryCompare);
    return folder.substr(size_t(slash));
}

// Geometry a damaged or hostile record may carry that no sheet could have: the
// thumbnails it describes are then made again on the default geometry.
void MakeGeometrySound(AlbumInfo& a) {
    bool sound = a.CellSize >= 8 && a.CellSize <= 512 && a.Columns >= 1 && a.Columns <= 512 &&
                 int64_t(a.CellSize) * a.Columns <= 8192;
    if (!sound) {
        a.CellSize = 80;
        a.Columns = 8;
        for (GalleryInfo& g : a.Galleries) g.ThumbMade = false;
        a.SheetChanged = true;
    }
    // The count and the current gallery always agree with the list itself.
    a.GalleryCount = int16_t(a.Galleries.size() > 0x7FFF ? 0x7FFF : a.Galleries.size());
    if (a.Galleries.size() > size_t(a.GalleryCount)) a.Galleries.resize(size_t(a.GalleryCount));
    if (a.CurrentGallery < 0 || a.CurrentGallery > a.GalleryCount) a.CurrentGallery = a.GalleryCount > 0 ? 1 : 0;
    if (a.GalleryCount > 0 && a.CurrentGallery == 0) a.CurrentGallery = 1;
}

// A gallery whose file name is no plain name of an entry of the album folder ("../x",
// "/etc/x", "a/b") belongs to no album: it is left out when the album is read.
void DropForeignGalleries(AlbumInfo& a) {
    a.Galleries.erase(std::remove_if(a.Galleries.begin(), a.Galleries.end(),
                                     [](const GalleryInfo& g) { return !IsEntryName(g.FileName); }),
                      a.Galleries.end());
    a.GalleryCount = int16_t(std::min<size_t>(a.Galleries.size(), 0x7FFF));
    if (a.CurrentGallery > a.GalleryCount) a.CurrentGallery = a.GalleryCount > 0 ? 1 : 0;
}

// Without a stored sheet no gallery has its thumbnail drawn.
void ForgetThumbnails(AlbumInfo& a) {
    for (GalleryInfo& g : a.Galleries) g.ThumbMade = false;
    a.SheetChanged = true;
}

// A JPEG file that was written to its end (a full disk leaves it cut short or empty).
bool IsWholeJpeg(const std::string& bytes) {
    return bytes.size() >= 4 && bytes.compare(0, 2, "\xFF\xD8") == 0 && bytes.compare(bytes.size() - 2, 2, "\xFF\xD9") == 0;
}

// `base`, then `base`.2, `base`.3 ... : the first name `place` takes (it fails with
// EEXIST for a name that is taken). The name, or "" when none was taken.
template <class Place>
std::string FirstFreeName(const std::string& base, Place place) {
    for (int n = 1; n <= 999; ++n) {
        std::string name = base + (n == 1 ? std::string() : "." + std::to_string(n));
        if (place(name)) return name;
        if (errno != EEXIST) return {};
    }
    return {};
}

// Moves an album file that cannot be read aside under a name no earlier copy has
// taken: "Browse.GBX.damaged", then "Browse.GBX.damaged.2" and so on. The name it got,
// or "" when it stays where it is.
std::string KeepDamagedFile(const std::string& folder) {
    const std::string file = AlbumFilePath(folder);
    return FirstFreeName(DamagedAlbumFilePath(folder), [&](const std::string& kept) { return RenameWithoutReplacing(file, kept); });
}

// The geometry a made thumbnail claims lies inside the sheet as it was read; one that
// does not (an album of more than 512 galleries written by an earlier version, a
// hostile file) has no thumbnail there.
void DropThumbnailsPastTheSheet(AlbumInfo& a, const FormEngine& engine) {
    const int width = engine.Sheet.Width(), height = engine.Sheet.Height();
    for (int i = 1; i <= int(a.Galleries.size()); ++i) {
        GalleryInfo& g = a.Gallery(i);
        if (!g.ThumbMade) continue;
        const bool inside = engine.HoldsCell(i, a.CellSize, a.Columns) && g.CellLeft >= 0 && g.CellTop >= 0 &&
                            g.ThumbWidth > 0 && g.ThumbHeight > 0 && g.CellLeft + g.ThumbWidth <= width &&
                            g.CellTop + g.ThumbHeight <= height;
        if (!inside) g.ThumbMade = false;
    }
}

} // namespace

AlbumInfo DefaultAlbumInfo(const std::string& folder) {
    AlbumInfo a;
    a.Stored = false;
    a.Title = FolderName(folder);
    a.Folder = folder;
    std::optional<int64_t> modified = ModifiedTime(folder);
    a.Stamp = modified ? DateFromTime(std::time_t(*modified)) : 0.0;
    a.Zoom = 100;
    a.CellSize = 80;
    a.Columns = 8;
    a.SheetChanged = true;
    a.Interval = 3;
    return a;
}

std::string AlbumFilePath(const std::string& folder) { return folder + "/Browse.GBX"; }

std::string GalleryFile(const std::string& folder, const GalleryInfo& g) {
    return IsEntryName(g.FileName) ? folder + "/" + g.FileName : std::string();
}
std::string DamagedAlbumFilePath(const std::string& folder) { return folder + "/Browse.GBX.damaged"; }
std::string KeptAlbumFilePath(const std::string& folder) { return folder + "/Browse.GBX.conflict"; }
const std::string& BitmapWorkFile() { return work.bitmap; }
const std::string& JpegWorkFile() { return work.jpeg; }

void CreateWorkFiles() {
    work.bitmap = TempFileName(TempFolder(), "~GB");
    work.jpeg = TempFileName(TempFolder(), "~GB");
}

void DeleteWorkFiles() {
    for (std::string* file : {&work.bitmap, &work.jpeg}) {
        if (!file->empty() && RemoveFile(*file)) file->clear();
    }
}

void LoadAlbum(const std::string& folder) {
    FormEngine& engine = FormEngine::Instance(); // made by the first album, kept for the next
    DeleteWorkFiles(); // left over from an album that was never closed
    CreateWorkFiles();
    keptDamagedFile.clear();
    storedThumbs.clear();
    ForgetOverflowThumbnails();

    // New album files a killed program never got to rename.
    CleanStaleReplacements(folder);

    // A folder that is gone, or has no readable album file, gets the default record, so
    // that nothing of the previous album stays behind in it.
    std::string file = AlbumFilePath(folder);
    std::optional<std::string> bytes;
    if (EntryExists(folder) && FileExists(file)) bytes = ReadFileBytes(file, kMaxAlbumFile);
    std::optional<AlbumInfo> info;
    AlbumReader reader(bytes ? std::string_view(*bytes) : std::string_view());
    if (bytes) {
        std::optional<std::string_view> signature = reader.ReadBytes(AlbumSignature().size());
        if (signature && *signature == AlbumSignature()) info = reader.ReadAlbumInfo();
    }
    if (!info) {
        // An album file that cannot be read is kept aside at once, never over an
        // earlier copy, and the album starts afresh; the caller tells the user.
        if (FileExists(file) && !AppSettings.NonCreatableStream) keptDamagedFile = KeepDamagedFile(folder);
        Album = DefaultAlbumInfo(folder);
        Extra = AlbumExtra();
        readFile = IdentityOf(file);
        return;
    }
    readFile = IdentityOf(file);
    Album = std::move(*info);
    RestoreExactNames(folder, Album);
    DropForeignGalleries(Album);
    // An album stored without a sheet (its length 0) still has its second record right
    // after the first: the live filter, date range, title overlay and pencil live there.
    std::optional<std::string_view> sheet =
        reader.ReadBytes(size_t(Album.SheetLength > 0 ? Album.SheetLength : 0));
    Extra = sheet ? reader.ReadAlbumExtra() : AlbumExtra();
    if (sheet && sheet->empty()) sheet.reset();

    // A read-only album file gets its write permission back, so that it can be replaced
    // when the album closes. When it cannot, that close fails and tells the user why.
    (void)MakeWritable(file);

    // The folder where the album was found wins over the path stored in the file.
    Album.Folder = folder;
    MakeGeometrySound(Album);
    bool sheetLoaded = sheet && WriteFileBytes(work.jpeg, *sheet) && engine.LoadSheet(work.jpeg);
    if (!sheetLoaded) {
        Album.SheetLength = 0;
        ForgetThumbnails(Album);
    }
    DropThumbnailsPastTheSheet(Album, engine);
    for (const GalleryInfo& g : Album.Galleries)
        if (g.ThumbMade) storedThumbs.push_back(ThumbOf(g));
    LoadOverflowThumbnails(folder, Album);
}

std::string TakeDamagedAlbumNotice() { return std::exchange(keptDamagedFile, std::string()); }

namespace {

// The work files go and the sheet lets go of its picture: no album is open.
void CloseAlbum() {
    DeleteWorkFiles();
    FormEngine::Instance().ReleaseSheet();
    storedThumbs.clear();
    ForgetOverflowThumbnails();
}

} // namespace

AlbumSaveResult SaveAlbum(const std::string& folder) {
    FormEngine& engine = FormEngine::Instance();
    AlbumSaveResult result;
    if (AppSettings.NonCreatableStream) {
        result.status = AlbumSaveStatus::NotWanted;
        CloseAlbum();
        return result;
    }
    if (!EntryExists(folder)) {
        // The album stays open, so that nothing is lost before the user has been told.
        result.status = AlbumSaveStatus::FolderGone;
        return result;
    }
    // The sheet as it was read (or last encoded) is what the JPEG work file holds.
    // A work file that no longer holds it gives no sheet at all.
    std::optional<std::string> sheet = ReadFileBytes(work.jpeg);
    const size_t length = size_t(Album.SheetLength < 0 ? 0 : Album.SheetLength);
    if (!sheet || sheet->size() < length) sheet.emplace();
    else sheet->resize(length);
    bool staleSheet = false;
    if (Album.SheetChanged) {
        // The work file is emptied first, so that a conversion that fails (a full
        // temporary folder) cannot pass the old bytes off as the new sheet.
        std::optional<std::string> encoded;
        if (engine.SaveSheetBitmap(work.bitmap) && WriteFileBytes(work.jpeg, "")) {
            ClassEngine converter;
            converter.Convert(work.bitmap, work.jpeg, AppSettings.Quality, false);
            encoded = ReadFileBytes(work.jpeg);
        }
        if (encoded && IsWholeJpeg(*encoded) && encoded->size() < 0x7FFFFFFF) {
            sheet = std::move(encoded);
            Album.SheetLength = int32_t(sheet->size());
            Album.SheetChanged = false;
        } else {
            staleSheet = true; // the sheet as read is stored again
        }
    }
    AlbumInfo stored = Album;
    stored.Stored = true;
    if (sheet->empty()) {
        // No sheet reached the file: no thumbnail may claim to be in it.
        stored.SheetLength = 0;
        ForgetThumbnails(stored);
        stored.SheetChanged = true;
    } else if (staleSheet) {
        // Only the thumbnails that stand in the old sheet are marked as made there.
        for (GalleryInfo& g : stored.Galleries)
            if (g.ThumbMade && std::find(storedThumbs.begin(), storedThumbs.end(), ThumbOf(g)) == storedThumbs.end())
                g.ThumbMade = false;
        stored.SheetChanged = true;
    }
    // A thumbnail kept outside the sheet is not in it: the album file says so, and the
    // companion beside it holds the thumbnail.
    for (GalleryInfo& g : stored.Galleries)
        if (g.ThumbOutside) {
            g.ThumbMade = false;
            g.ThumbOutside = false;
            g.CellLeft = g.CellTop = 0;
        }
    const std::string file = AlbumFilePath(folder);
    const std::string bytes = EncodeAlbumFile(stored, *sheet, Extra);
    if (IdentityOf(file) != readFile) {
        // Someone else wrote the album file while it was open here: theirs stays, ours
        // goes beside it, and the user is told where.
        result.keptAs = FirstFreeName(KeptAlbumFilePath(folder),
                                      [&](const std::string& name) { return CreateFileWithContents(name, bytes); });
        if (result.keptAs.empty()) {
            result.status = AlbumSaveStatus::WriteFailed;
            result.error = errno;
            return result;
        }
        result.status = AlbumSaveStatus::KeptBeside;
    } else {
        // The names the album file cannot hold go beside it first, so that the album
        // file never names files no companion explains.
        errno = 0;
        if (!SaveExactNames(folder, stored) || !ReplaceFileContents(file, bytes, LinkPolicy::ReplaceEntry)) {
            result.status = AlbumSaveStatus::WriteFailed;
            result.error = errno ? errno : EIO;
            return result;
        }
        // The thumbnails past the sheet are a cache of pictures the folder holds: when
        // they cannot be written they are made again the next time, and the album
        // file, which stores them as not made, stays true.
        if (!SaveOverflowThumbnails(folder, Album)) WriteEventLog("サムネイルを保存できませんでした: " + SheetOverflowFile(folder));
    }
    Album.Stored = true;
    CloseAlbum();
    return result;
}

void CloseAlbumUnsaved() { CloseAlbum(); }

AlbumInfo ReadAlbumInfo(const std::string& folder) {
    std::string file = AlbumFilePath(folder);
    if (!EntryExists(folder) || !FileExists(file)) return AlbumInfo();
    std::optional<std::string> bytes = ReadFileBytes(file, kMaxAlbumFile);
    if (!bytes) return AlbumInfo();
    // The signature is skipped unread; its length comes from the text measure library,
    // or from our own count when the library is missing.
    std::optional<int32_t> skip = AnsiCharSize("Glimmerbox 標準ﾌｫｰﾏｯﾄ");
    AlbumReader reader(*bytes);
    if (!reader.Skip(skip && *skip >= 0 ? size_t(*skip) : AlbumSignature().size())) return AlbumInfo();
    AlbumInfo info = reader.ReadAlbumInfo().value_or(AlbumInfo());
    RestoreExactNames(folder, info, false);
    DropForeignGalleries(info);
    return info;
}

} // namespace gb
