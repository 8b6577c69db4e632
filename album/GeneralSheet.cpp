#include "GeneralSheet.h"

#include "AlbumRecords.h"
#include "FormEngine.h"
#include "GeneralAlbum.h"
#include "SheetOverflow.h"
#include "platform/Conventions.h"
#include "platform/Cp932.h"
#include "platform/DirectorySearch.h"
#include "platform/FileIO.h"
#include "platform/ProgramState.h"
#include "platform/Unicode.h"
#include "platform/draw/Gdi.h"
#include "platform/loader/PictureLoader.h"
#include "plugins/GeneralPlugin.h"
#include "plugins/PluginBridge.h"
#include "shell/GeneralWin32ExAPI.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace gb {

std::vector<ScanEntry>& ScanList = ProgramPart<std::vector<ScanEntry>>();

namespace {
// How many pictures the last scan found when some were left out (see TakeLeftOutCount).
struct LeftOut {
    int found = 0;
};
int& leftOutFound = ProgramPart<LeftOut>().found;
} // namespace

namespace {

// More galleries than a 16-bit count holds are left out.
constexpr size_t kMaxGalleries = 0x7FFF;

double StampOf(const std::string& folder, const std::string& name) {
    std::optional<int64_t> t = ModifiedTime(folder + "/" + name);
    return t ? DateFromTime(std::time_t(*t)) : 0.0;
}

// Only regular files become galleries: a FIFO or a device would block whoever opens
// it to read a picture.
std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    for (const DirectoryEntry& e : FindEntries(folder + "/" + pattern, 0))
        if (IsRegularFile(folder + "/" + e.name)) names.push_back(e.name);
    return names;
}

// The caption of a new gallery: the file name up to its last ".", or the whole name,
// as the user reads it (a name in other bytes than UTF-8 is decoded).
std::string TitleOf(const std::string& name) {
    long dot = FindLast(1, name, ".", BinaryCompare);
    return FileNameForDisplay(dot > 0 ? name.substr(0, size_t(dot - 1)) : name);
}

GalleryInfo NewGallery(const ScanEntry& entry) {
    GalleryInfo g;
    g.FileName = entry.Name;
    g.FileStamp = entry.FileStamp;
    g.Title = TitleOf(entry.Name);
    return g;
}

int Round(double v) { return int(std::nearbyint(v)); } // halves to the even neighbour

// Draws a plug-in's bitmap into the scratch box at its own size.
Picture DrawBitmap(const PluginBitmap& bitmap) {
    BitmapInfo info;
    std::memcpy(&info.bmiHeader, bitmap.Info(), sizeof info.bmiHeader);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    size_t colours = std::min<size_t>(bitmap.PaletteSize(), 256);
    std::memcpy(static_cast<void*>(info.bmiColors), bitmap.Palette(), colours * 4);
    Canvas& box = FormEngine::Instance().Gallery;
    box.SetBackgroundPicture(Picture());
    box.Resize(bitmap.Width(), bitmap.Height());
    box.Clear();
    StretchDIBits(box.hDC(), 0, 0, bitmap.Width(), bitmap.Height(), 0, 0, bitmap.Width(), bitmap.Height(),
                  bitmap.Bits(), &info, DIB_RGB_COLORS, SRCCOPY);
    return box.Image();
}

} // namespace

const std::vector<std::string>& CurrentPatterns() {
    static const std::vector<std::string> builtIn = {"*.BMP", "*.GIF", "*.JPG", "*.WMF", "*.EMF"};
    return Plugins.PatternList.empty() ? builtIn : Plugins.PatternList;
}

namespace {

// The regular files of a folder that each pattern matches, in the order the folder
// lists them, and the last-modified time of each.
struct FolderMatches {
    std::vector<std::vector<std::string>> perPattern;
    std::unordered_map<std::string, double> stamps;
};

// The folder is read once and the names the patterns match are collected first, so
// that the files can then be looked at one by one with their count known: on a slow
// share each look takes a while, and a window can show how far it is. A hidden name
// is never a gallery.
FolderMatches MatchFolder(const std::string& folder, const std::vector<std::string>& patterns,
                          const SheetProgress& progress) {
    const std::vector<std::string> entries = FolderEntryNames(folder);
    std::vector<std::vector<std::string>> candidates;
    int total = 0;
    for (const std::string& pattern : patterns) {
        std::vector<std::string> names;
        if (!HasWildcards(pattern)) names = MatchingFiles(folder, pattern);
        else
            for (const std::string& name : entries)
                if (name[0] != '.' && MatchesPattern(name, pattern)) names.push_back(name);
        total += int(names.size());
        candidates.push_back(std::move(names));
    }
    FolderMatches matches;
    std::unordered_map<std::string, bool> regular;
    int done = 0;
    for (const std::vector<std::string>& names : candidates) {
        std::vector<std::string>& kept = matches.perPattern.emplace_back();
        for (const std::string& name : names) {
            auto known = regular.find(name);
            if (known == regular.end()) {
                known = regular.emplace(name, IsRegularFile(folder + "/" + name)).first;
                if (known->second) matches.stamps[name] = StampOf(folder, name);
            }
            if (known->second) kept.push_back(name);
            if (progress) progress(++done, total);
        }
    }
    return matches;
}

} // namespace

void ScanFolder(const std::string& folder, const std::vector<std::string>& patterns, const SheetProgress& progress) {
    FolderMatches matches = MatchFolder(folder, patterns, progress);
    std::vector<std::string> names;
    for (const std::vector<std::string>& kept : matches.perPattern) names.insert(names.end(), kept.begin(), kept.end());
    FormEngine::SortNames(names);
    leftOutFound = names.size() > kMaxGalleries ? int(std::min<size_t>(names.size(), INT_MAX)) : 0;
    if (names.size() > kMaxGalleries) names.resize(kMaxGalleries);
    ScanList.clear();
    for (const std::string& name : names) ScanList.push_back({name, matches.stamps[name], ScanUnchanged});
}

int16_t ScanCount() { return int16_t(ScanList.size()); }

int TakeLeftOutCount() { return std::exchange(leftOutFound, 0); }

void BuildGalleryList(bool fromFolder, const SheetProgress& progress) {
    if (!fromFolder) {
        ScanList.clear();
        for (const GalleryInfo& g : Album.Galleries) ScanList.push_back({g.FileName, g.FileStamp, ScanUnchanged});
        return;
    }
    ScanFolder(Album.Folder, CurrentPatterns(), progress);
    Album.GalleryCount = ScanCount();
    Album.Galleries.clear();
    for (const ScanEntry& entry : ScanList) Album.Galleries.push_back(NewGallery(entry));
    Album.CurrentGallery = Album.GalleryCount > 0 ? 1 : 0;
}

bool RefreshGalleryList(const SheetProgress& progress) {
    std::vector<GalleryInfo> old = std::move(Album.Galleries);
    Album.Galleries.clear();
    Album.GalleryCount = 0;
    const std::string& folder = Album.Folder;

    // The folder is read once, and each file looked at once: reading it again for
    // every gallery made a refresh of a few hundred galleries take seconds.
    FolderMatches found = MatchFolder(folder, CurrentPatterns(), progress);
    const std::vector<std::vector<std::string>>& matches = found.perPattern;
    std::unordered_set<std::string> present;
    for (const std::vector<std::string>& names : matches) present.insert(names.begin(), names.end());

    // Changed files keep their entry with the new time.
    for (const std::vector<std::string>& names : matches)
        for (const std::string& name : names)
            for (ScanEntry& entry : ScanList)
                if (entry.Name == name) {
                    double stamp = found.stamps[name];
                    if (stamp != entry.FileStamp) entry.FileStamp = stamp, entry.State = ScanChanged;
                }
    // New files go to the end, in the order the folder lists them.
    std::unordered_set<std::string> known;
    for (const ScanEntry& entry : ScanList) known.insert(entry.Name);
    size_t notAdded = 0;
    for (const std::vector<std::string>& names : matches)
        for (const std::string& name : names) {
            if (known.count(name) != 0) continue;
            known.insert(name);
            if (ScanList.size() < kMaxGalleries) ScanList.push_back({name, found.stamps[name], ScanNew});
            else ++notAdded;
        }
    // Told as the number of pictures found against those the album keeps.
    leftOutFound = notAdded > 0 ? int(std::min<size_t>(ScanList.size() + notAdded, INT_MAX)) : 0;
    // Gone files.
    for (ScanEntry& entry : ScanList)
        if (present.count(entry.Name) == 0) entry.State = ScanGone;

    bool changed = false;
    for (size_t i = 0; i < ScanList.size(); ++i) {
        const ScanEntry& entry = ScanList[i];
        if (entry.State != ScanUnchanged) changed = true;
        switch (entry.State) {
        case ScanUnchanged:
            if (i < old.size()) Album.Galleries.push_back(old[i]);
            break;
        case ScanChanged:
            if (i < old.size()) {
                GalleryInfo g = old[i];
                g.FileStamp = entry.FileStamp;
                g.ThumbMade = false;
                Album.Galleries.push_back(g);
            }
            break;
        case ScanNew:
            Album.Galleries.push_back(NewGallery(entry));
            break;
        case ScanGone:
            break;
        }
    }
    Album.GalleryCount = int16_t(Album.Galleries.size());
    Album.CurrentGallery = Album.GalleryCount > 0 ? 1 : 0;

    ScanList.erase(std::remove_if(ScanList.begin(), ScanList.end(), [](const ScanEntry& e) { return e.State == ScanGone; }),
                   ScanList.end());
    for (ScanEntry& entry : ScanList) entry.State = ScanUnchanged;
    return changed;
}

void RelayoutSheet(const SheetProgress& progress) {
    FormEngine& engine = FormEngine::Instance();
    Canvas& sheet = engine.Sheet;
    Canvas& scratch = engine.Gallery;
    Picture before = sheet.Image();
    scratch.Resize(sheet.Width(), sheet.Height());
    scratch.SetBackgroundPicture(before);

    int cell = Album.CellSize, columns = Album.Columns > 0 ? Album.Columns : 1;
    sheet.SetBackgroundPicture(Picture());
    sheet.Clear();
    engine.ResizeSheet(cell * columns, cell * (Album.GalleryCount / columns + 1));

    bool moved = false;
    for (int i = 1; i <= Album.GalleryCount; ++i) {
        GalleryInfo& g = Album.Gallery(i);
        if (g.ThumbMade) {
            int left = (i - 1) % columns * cell, top = (i - 1) / columns * cell;
            if (!engine.HoldsCell(i, cell, columns)) {
                // Past the sheet's last cell: the thumbnail is kept outside it.
                if (!g.ThumbOutside) {
                    KeepOverflowThumbnail(g, scratch.Image().Image().copy(g.CellLeft, g.CellTop, g.ThumbWidth, g.ThumbHeight));
                    g.ThumbOutside = true;
                    g.CellLeft = g.CellTop = 0;
                    moved = true;
                }
            } else if (g.ThumbOutside) {
                // Into the sheet from outside it.
                const QImage kept = OverflowThumbnail(g);
                g.ThumbOutside = false;
                g.ThumbMade = !kept.isNull();
                if (g.ThumbMade) sheet.DrawPicture(Picture::FromImage(kept), left, top, g.ThumbWidth, g.ThumbHeight);
                g.CellLeft = int16_t(left);
                g.CellTop = int16_t(top);
                moved = true;
            } else {
                BitBlt(sheet.hDC(), left, top, g.ThumbWidth, g.ThumbHeight, scratch.hDC(), g.CellLeft, g.CellTop, SRCCOPY);
                if (left != g.CellLeft || top != g.CellTop) moved = true;
                g.CellLeft = int16_t(left);
                g.CellTop = int16_t(top);
            }
        }
        if (progress) progress(i, Album.GalleryCount);
    }
    if (moved) {
        Album.SheetChanged = true;
    } else {
        // Nothing moved: the sheet stays bit for bit what it was, so that the album file
        // can keep its stored picture.
        sheet.SetBackgroundPicture(before);
    }
    scratch.SetBackgroundPicture(Picture());
    scratch.Resize(0, 0);
}

Picture GetThumbnail(int index, bool framed) {
    if (index < 1 || index > Album.GalleryCount || size_t(index) > Album.Galleries.size()) return Picture();
    FormEngine& engine = FormEngine::Instance();
    GalleryInfo& g = Album.Gallery(index);
    int cell = Album.CellSize, columns = Album.Columns > 0 ? Album.Columns : 1;
    // A thumbnail kept outside the sheet for a file that changed since is made again.
    if (g.ThumbMade && g.ThumbOutside && !HasOverflowThumbnail(g)) g.ThumbMade = false;
    if (!g.ThumbMade) {
        const GalleryPicture loaded = LoadPictureFile(GalleryFile(Album.Folder, g), true);
        if (loaded.size) {
            g.Width = int16_t(loaded.size->width());
            g.Height = int16_t(loaded.size->height());
        }
        const Picture& picture = loaded.picture;
        if (!picture.IsEmpty() && g.Width > 0 && g.Height > 0) {
            double ratio = double(g.Height) / g.Width;
            if (int(ratio) == 0) {
                g.ThumbWidth = int16_t(cell);
                g.ThumbHeight = int16_t(Round(cell * ratio));
            } else {
                g.ThumbWidth = int16_t(Round(cell * (1 / ratio)));
                g.ThumbHeight = int16_t(cell);
            }
            if (engine.HoldsCell(index, cell, columns)) {
                g.CellLeft = int16_t((index - 1) % columns * cell);
                g.CellTop = int16_t((index - 1) / columns * cell);
                g.ThumbOutside = false;
                if (picture.IsMetafile())
                    engine.Sheet.FillRect(g.CellLeft, g.CellTop, g.ThumbWidth, g.ThumbHeight, Rgb(255, 255, 255));
                engine.Sheet.DrawPicture(picture, g.CellLeft, g.CellTop, g.ThumbWidth, g.ThumbHeight);
                Album.SheetChanged = true;
            } else {
                // Past the sheet's last cell (galleries 513 and on): kept outside it.
                Canvas made(g.ThumbWidth, g.ThumbHeight);
                made.SetPersistentDrawing(true);
                if (picture.IsMetafile()) made.FillRect(0, 0, g.ThumbWidth, g.ThumbHeight, Rgb(255, 255, 255));
                made.DrawPicture(picture, 0, 0, g.ThumbWidth, g.ThumbHeight);
                KeepOverflowThumbnail(g, made.Image().Image());
                g.ThumbOutside = true;
                g.CellLeft = g.CellTop = 0;
            }
            g.ThumbMade = true;
        }
    }

    // Where the thumbnail is drawn from: its cell of the sheet, or a surface of its own.
    Canvas outside;
    outside.SetPersistentDrawing(true);
    const Canvas* source = &engine.Sheet;
    int sourceLeft = g.CellLeft, sourceTop = g.CellTop;
    if (g.ThumbMade && g.ThumbOutside) {
        const QImage kept = OverflowThumbnail(g);
        outside.Resize(g.ThumbWidth, g.ThumbHeight);
        outside.DrawPicture(Picture::FromImage(kept), 0, 0, g.ThumbWidth, g.ThumbHeight);
        source = &outside;
        sourceLeft = sourceTop = 0;
    }
    Canvas& box = engine.Gallery;
    box.SetBackgroundPicture(Picture());
    box.Clear();
    if (framed) {
        box.Resize(cell, cell);
        box.SetBackgroundPicture(LoadResourcePicture(":/pictures/template.png"));
        if (g.ThumbMade) {
            int previous = SetStretchBltMode(box.hDC(), HALFTONE);
            StretchBlt(box.hDC(), 2, 2, std::max(g.ThumbWidth - 4, 1), std::max(g.ThumbHeight - 4, 1), source->hDC(),
                       sourceLeft, sourceTop, g.ThumbWidth, g.ThumbHeight, SRCCOPY);
            SetStretchBltMode(box.hDC(), previous);
        }
    } else if (g.ThumbMade) {
        box.Resize(g.ThumbWidth, g.ThumbHeight);
        BitBlt(box.hDC(), 0, 0, g.ThumbWidth, g.ThumbHeight, source->hDC(), sourceLeft, sourceTop, SRCCOPY);
    } else {
        // No thumbnail: the empty frame, never pixels of the sheet nobody drew.
        box.Resize(cell, cell);
        box.SetBackgroundPicture(LoadResourcePicture(":/pictures/template.png"));
    }
    return box.Image();
}

void PrepareThumbnails(int first, int last) {
    last = std::min({last, int(Album.GalleryCount), int(Album.Galleries.size())});
    for (int i = std::max(first, 1); i <= last; ++i) {
        const GalleryInfo& g = Album.Gallery(i);
        if (!g.ThumbMade && IsEntryName(g.FileName)) PrepareThumbnail(GalleryFile(Album.Folder, g), std::max<int>(Album.CellSize, 1));
    }
}

void CancelPreparedThumbnails() { CancelPreparedPictures(); }

GalleryPicture LoadPictureFile(const std::string& given, bool preview, QSize fit) {
    // A name that cannot pass through the readers (not UTF-8 for Qt, not code page 932
    // for plug-ins) is read through a path that reaches the same file.
    HeldFile held;
    if (!IsValidUtf8(given) || !ToCp932(given).exact) held = HeldFile(given);
    const std::string& path = held ? held.Path() : given;
    GalleryPicture result;
    bool mode = preview;
    // A named pipe or a device is no picture: opening it could wait forever.
    if (!IsRegularFile(path)) {
        result.error = PictureError::NotAFile;
        return result;
    }
    for (const PluginEntry& plugin : Plugins.Entries) {
        LinkStart(plugin.Path);
        if (IsSupportedFile(path)) {
            SpiPictureInfo info = ReadPictureInfo(path);
            result.size = QSize(int16_t(info.width & 0xFFFF), int16_t(info.height & 0xFFFF));
            // A picture larger than any the program shows is passed over. Any other gets
            // its thumbnail: from the plug-in's preview (a phone's HEIC carries one) and,
            // without one, from the full picture, which is what showing it costs too.
            if ((long long)std::abs(info.width) * std::abs(info.height) > kMaxPicturePixels) {
                LinkQuit();
                continue;
            }
            // A picture shown at a known size takes the plug-in's preview when that
            // is large enough (a camera RAW file's embedded picture).
            std::optional<PluginBitmap> bitmap = !mode && !fit.isEmpty()
                                                     ? DecodePluginPictureToFit(path, fit.width(), fit.height())
                                                     : DecodePluginPicture(path, mode);
            if (!bitmap && mode) {
                mode = false;
                bitmap = DecodePluginPicture(path, false);
            }
            // The picture keeps the size the plug-in delivers, a preview of any size too.
            if (bitmap) result.picture = DrawBitmap(*bitmap);
        }
        LinkQuit();
    }
    if (!result.picture.IsEmpty()) {
        result.preview = mode;
        return result;
    }

    LoadedPicture loaded = mode ? LoadPictureFromFile(path, std::max<int>(Album.CellSize, 1))
                           : fit.isEmpty() ? LoadPictureFromFile(path)
                                           : LoadPictureToFit(path, fit);
    result.preview = mode;
    if (loaded.picture.IsEmpty()) {
        result.error = loaded.error;
        return result;
    }
    result.picture = loaded.picture;
    result.size = QSize(std::min(loaded.size.width(), 0x7FFF), std::min(loaded.size.height(), 0x7FFF));
    return result;
}

} // namespace gb
