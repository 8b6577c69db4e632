/*
 * Carries out the thumbnail list's rules on the album records: the window forwards list events and
 * commands here, and the code keeps the list items, the image list and Album's galleries in step.
 * Item k stands for gallery k + 1, while its item data names its picture in images_, so
 * MoveSelected can reorder items and galleries together without touching the images. Everything
 * that shows or asks something outside goes through Hooks, whose constructor defaults do nothing
 * except make thumbnails, load the template and read the ESC key. A drag runs as DragStarted, then
 * Hovered any number of times, then Dropped, which resets the drag state.
 */
#include "ThumbnailList.h"

#include "album/GeneralAlbum.h"
#include "GeneralEditor.h"
#include "album/GeneralSheet.h"
#include "app/GeneralMain.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "settings/AppSettings.h"
#include "toolkit/ClassImageList.h"
#include "toolkit/ClassListView.h"
#include "toolkit/ListViewNotifications.h"

#include <algorithm>
#include <cmath>

namespace gb {

ThumbnailList::ThumbnailList(ClassListView& list, ClassImageList& images) : list_(list), images_(images) {
    // What needs no window; the window puts the rest in place.
    Hooks.ShowStatus = [](std::optional<bool>, int16_t) {};
    Hooks.ShowProgress = [](bool) {};
    Hooks.SetProgress = [](int32_t) {};
    Hooks.Redraw = [] {};
    Hooks.Thumbnail = [](int index, bool framed) { return GetThumbnail(index, framed).Image(); };
    Hooks.Template = [] { return QImage(QStringLiteral(":/pictures/template.png")); };
    Hooks.EscapeDown = [] { return IsKeyDown(VK_ESCAPE, false); };
    Hooks.Inform = [](int, uint32_t) {};
    Hooks.Trash = [](const std::string&) {};
    Hooks.Mail = [](const std::string&, const std::string&) { return int32_t(0); };
}

// The galleries 1 ... GalleryCount that the list of records really holds.
int ThumbnailList::GalleryTotal() const {
    return std::clamp(int(Album.GalleryCount), 0, int(Album.Galleries.size()));
}

// Asks Hooks.Thumbnail for the framed picture of gallery `index` and falls back to the template
// when the result is null, so every item gets some picture.
QImage ThumbnailList::ThumbnailOrTemplate(int index) {
    QImage picture;
    RunStep([&] { picture = Hooks.Thumbnail(index, true); });
    return picture.isNull() ? Hooks.Template() : picture;
}

// FullReload rebuilds images and items, RefreshItems only reapplies each item's picture and title
// from its item data and the album, and AppendLast adds one item for the newest gallery; status
// message 2004 and the progress bar frame all three.
void ThumbnailList::LoadThumbnails(int16_t mode) {
    Hooks.ShowStatus(true, 2004);
    Hooks.ShowProgress(true);
    const int count = GalleryTotal();

    if (mode == AppendLast) {
        RunStep([&] {
            if (count == 0) return;
            images_.Add(ThumbnailOrTemplate(count));
            // The new image is the last one, which is image `count` when the list was
            // in step with the galleries.
            const int32_t image = images_.ListImageCount() - 1;
            list_.AddListItem(Album.Gallery(count).Title, image, -1, image);
        });
    } else {
        if (mode == FullReload) {
            RunStep([&] {
                images_.Clear();
                // Image 0 is the template: every item starts on it, and the pictures loaded next
                // take indexes 1 ... count, so gallery i's picture is image i.
                images_.Add(Hooks.Template());
                list_.ClearListItems();
                for (int i = 1; i <= count; ++i) list_.AddListItem(Album.Gallery(i).Title, 0, -1, 0);
            });
        }
        // Once ESC was seen, `going` is false and the remaining galleries get the template instead
        // of their thumbnails, but the loop still runs to the end so every item gets an image and
        // its item data.
        bool going = true;
        // The pictures are decoded ahead on the other cores; each is drawn below in order.
        if (mode == FullReload) PrepareThumbnails(1, count);
        for (int i = 1; i <= count; ++i) {
            if (mode == FullReload) {
                RunStep([&] {
                    images_.Add(going ? ThumbnailOrTemplate(i) : Hooks.Template());
                    // The item data records image i for item i - 1; the step below reads it back,
                    // so in RefreshItems a reordered item keeps its own picture.
                    list_.SetItemData(i - 1, i);
                    if (going && AppSettings.SmartViewer) list_.Jump(i - 1, false);
                });
            }
            RunStep([&] {
                list_.SetListItemImage(i - 1, 0, list_.ItemData(i - 1));
                list_.SetListItems(i - 1, 0, Album.Gallery(i).Title);
                Hooks.Redraw();
            });
            // Percent done, rounded: gallery 1 of 3 gives 33, gallery 2 gives 67; with no
            // galleries the loop never runs, so there is no division by zero.
            Hooks.SetProgress(int32_t(std::nearbyint(double(i) / double(count) * 100.0)));
            if (Hooks.EscapeDown()) {
                Hooks.Inform(10010, MB_ICONINFORMATION);
                going = false;
                CancelPreparedThumbnails();
            }
        }
        // Called again after the loop so that thumbnails prepared ahead are cancelled when the
        // loop ends without ESC too.
        CancelPreparedThumbnails();
        // With the smart viewer the list jumps back to the first item, or to -1 when the list is
        // empty.
        if (AppSettings.SmartViewer) list_.Jump(count > 0 ? 0 : -1, false);
        Hooks.SetProgress(0);
    }

    Hooks.ShowProgress(false);
    Hooks.ShowStatus(false, 0);
}

// Rebuilds the order from a copy: unselected galleries before `target`, then all selected ones,
// then the unselected rest, writing item data, selection state and gallery record position by
// position. With galleries 1 ... 5, 2 and 4 selected and target 4, the order becomes 1, 3, 2, 4,
// 5.
void ThumbnailList::MoveSelected(int16_t target) {
    Hooks.ShowStatus(true, 2005);
    // Only positions present in both the list and the records are moved; all item data is read
    // before any item is rewritten.
    const int count = std::min(GalleryTotal(), int(list_.ListItemCount()));
    std::vector<int32_t> data(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) data[size_t(i)] = list_.ItemData(i);
    const AlbumInfo copy = Album;

    int position = 0;
    auto place = [&](int i, bool selected) {
        ++position;
        list_.SetItemData(position - 1, data[size_t(i - 1)]);
        list_.SetListItemState(position - 1, LVIS_SELECTED, selected);
        Album.Gallery(position) = copy.Gallery(i);
    };
    for (int i = 1; i < target && i <= count; ++i)
        if (!copy.Gallery(i).Selected) place(i, false);
    for (int i = 1; i <= count; ++i)
        if (copy.Gallery(i).Selected) place(i, true);
    // std::max keeps a target of 0 or less from starting at gallery 0; the first loop then places
    // nothing.
    for (int i = std::max<int>(target, 1); i <= count; ++i)
        if (!copy.Gallery(i).Selected) place(i, false);

    Hooks.ShowStatus(false, 0);
}

int16_t ThumbnailList::SelectedGallery() const { return int16_t(list_.SelIndex() + 1); }

int32_t ThumbnailList::SelectedCount() const { return list_.SelCount(); }

int32_t ThumbnailList::FirstSelected() const { return list_.Search(LVIS_SELECTED, -1); }

bool ThumbnailList::CanErase() const { return SelectedCount() > 0 && EditMode && ListHasFocus; }

// Mail takes one to five selected galleries and also needs a current item.
bool ThumbnailList::CanMail() const {
    const int32_t selected = SelectedCount();
    return SelectedGallery() > 0 && selected >= 1 && selected <= 5;
}

void ThumbnailList::SelectAll() {
    Hooks.ShowStatus(true, 0);
    for (int32_t k = 0; k < list_.ListItemCount(); ++k) list_.SetListItemState(k, LVIS_SELECTED, true);
    Hooks.ShowStatus(false, 0);
}

void ThumbnailList::EraseSelected(const std::function<bool(int done, int total)>& step) {
    std::vector<std::string> files;
    // The paths are gathered before any file is trashed, so `total` is already known at the first
    // call of `step`.
    for (int i = 1; i <= GalleryTotal(); ++i) {
        const GalleryInfo& gallery = Album.Gallery(i);
        // Only files of the album folder itself are ever sent to the trash.
        if (gallery.Selected && !GalleryFile(Album.Folder, gallery).empty()) files.push_back(GalleryFile(Album.Folder, gallery));
    }
    const int total = int(files.size());
    for (int done = 1; done <= total; ++done) {
        RunStep([&] { Hooks.Trash(files[size_t(done - 1)]); });
        if (step && !step(done, total)) break;
    }
}

void ThumbnailList::MailSelected() {
    RunStep([&] {
        std::string paths, titles;
        for (int i = 1; i <= GalleryTotal(); ++i) {
            const GalleryInfo& gallery = Album.Gallery(i);
            if (!gallery.Selected) continue;
            if (GalleryFile(Album.Folder, gallery).empty()) continue;
            paths += GalleryFile(Album.Folder, gallery) + ";";
            titles += gallery.Title + ";";
        }
        // When nothing mailable is selected there is no mail and no message.
        if (paths.empty()) return;
        // Drops the trailing separators, so two galleries give "a;b" for the paths and the titles
        // alike.
        paths.pop_back();
        titles.pop_back();
        // A nonzero answer from the mail system shows message 10016 with a stop icon.
        if (Hooks.Mail(paths, titles) != 0) Hooks.Inform(10016, MB_ICONSTOP);
    });
}

bool ThumbnailList::PlaySelected() {
    if (SelectedCount() == 0) return false;
    // With the focus on an item that is not selected there is no current item; the
    // show then starts from the first selected one rather than from no gallery.
    int16_t gallery = SelectedGallery();
    if (gallery == 0) gallery = int16_t(FirstSelected() + 1);
    Album.CurrentGallery = gallery;
    return true;
}

void ThumbnailList::SelectionChanged() {
    const int count = std::min(GalleryTotal(), int(list_.ListItemCount()));
    // Item k's selected state goes to gallery k + 1; galleries without an item keep their flag.
    for (int k = 0; k < count; ++k) Album.Gallery(k + 1).Selected = list_.ListItemState(k, LVIS_SELECTED);
}

bool ThumbnailList::LabelEdited(const std::string& before, const std::string& after) {
    const int16_t gallery = SelectedGallery();
    if (EditMode) {
        // The edit is refused when there is no current item or it lies past the galleries.
        if (gallery == 0 || gallery > GalleryTotal()) return false;
        list_.SetListItems(gallery - 1, 0, after);
        Album.Gallery(gallery).Title = after;
        return true;
    }
    // Outside edit mode the item gets its old text back and the focus returns to the list.
    if (gallery > 0) list_.SetListItems(gallery - 1, 0, before);
    Hooks.Inform(10011, MB_ICONINFORMATION);
    list_.SetFocus();
    return false;
}

void ThumbnailList::DragStarted() {
    if (!EditMode) return;
    Dragging = true;
    for (int32_t k = 0; k < list_.ListItemCount(); ++k)
        if (list_.ListItemState(k, LVIS_SELECTED)) list_.SetListItemState(k, LVIS_CUT, true);
}

void ThumbnailList::Hovered(int32_t button, int32_t x, int32_t y) {
    // Acts only during a drag with the first button bit set; a pointer above or below the list
    // scrolls it by half its height.
    if (!(button & 1) || !Dragging) return;
    const int32_t height = list_.Height();
    if (y < 0) list_.Scroll(0, -height / 2);
    else if (y > height) list_.Scroll(0, height / 2);
    int32_t flags = 0;
    const int32_t item = list_.HitTest(x, y, flags);
    // An unchanged target redraws nothing; otherwise the highlight moves to the new item, and -1
    // (no item) only clears the old one.
    if (item == DropTarget) return;
    if (DropTarget >= 0) list_.SetListItemState(DropTarget, LVIS_DROPHILITED, false);
    if (item >= 0) list_.SetListItemState(item, LVIS_DROPHILITED, true);
    DropTarget = int16_t(item);
}

int16_t ThumbnailList::Dropped(int32_t x, int32_t y) {
    int16_t moved = 0;
    if (EditMode) {
        // The cut marks of DragStarted go, even when nothing moves.
        for (int32_t k = 0; k < list_.ListItemCount(); ++k)
            if (list_.ListItemState(k, LVIS_SELECTED)) list_.SetListItemState(k, LVIS_CUT, false);
        int32_t flags = 0;
        const int32_t target = list_.HitTest(x, y, flags);
        if (target >= 0) {
            list_.SetListItemState(target, LVIS_DROPHILITED, false);
            // A drop onto a selected item, or outside any item, moves nothing and returns 0;
            // otherwise the selection goes in front of the target's gallery.
            if (!list_.ListItemState(target, LVIS_SELECTED)) {
                MoveSelected(int16_t(target + 1));
                moved = int16_t(target + 1);
            }
        }
    }
    // The highlight of the last hover goes too, wherever the drop ended.
    if (DropTarget >= 0 && DropTarget < list_.ListItemCount())
        list_.SetListItemState(DropTarget, LVIS_DROPHILITED, false);
    DropTarget = -1;
    Dragging = false;
    return moved;
}

} // namespace gb
