// The album editor's commands: the menus, the tool bar, and the rules that keep both
// in step with the selection, the focus, the mode and the gallery list.
#include "FormThumbnail.h"

#include "album/GeneralSheet.h"
#include "options/dialog/FormDialog.h"
#include "settings/AppSettings.h"
#include "shell/services/ClassShell.h"
#include "toolkit/ToolBarControl.h"

#include <QAction>
#include <QMenu>

namespace gb {
namespace {

// Show command 1: a normal window.
constexpr int32_t kShowNormal = 1;

} // namespace

// Brings menu checks, enabled states, visibility and the tool bar in line with the selection
// count, edit mode and SmartViewer. MenuGalleries_Click runs it after each command, and
// ShowGalleryMenu runs it before each popup.
void FormThumbnail::RefreshCommands() {
    const int32_t selected = list_.SelectedCount();
    const bool one = selected == 1;

    menus_.MenuAction(ThumbnailMenus::ActionEditMode)->setChecked(EditMode());
    menus_.MenuAction(ThumbnailMenus::ActionSmartViewer)->setChecked(AppSettings.SmartViewer);

    QAction* slideshow = menus_.MenuGallery(ThumbnailMenus::GallerySlideshow);
    // The caption is put back from the action's data each time, replacing whatever text it showed
    // before.
    slideshow->setText(slideshow->data().toString());
    slideshow->setEnabled(one);
    RefreshMenuPicture();

    QAction* information = menus_.MenuGallery(ThumbnailMenus::GalleryInformation);
    information->setEnabled(one);
    // Information is shown only when SelectedGallery() is above 0, and usable only with exactly
    // one selection.
    information->setVisible(list_.SelectedGallery() > 0);
    menus_.MenuGallery(ThumbnailMenus::GalleryProperties)->setEnabled(EditMode());
    menus_.MenuGallery(ThumbnailMenus::GalleryMail)->setVisible(list_.CanMail());
    menus_.MenuGallery(ThumbnailMenus::GalleryErase)->setVisible(list_.CanErase());

    // Viewer and edit mode are always checked opposite each other, so they work as a pair.
    ToolBarSpeed.SetButtonChecked(SpeedViewer, !EditMode());
    ToolBarSpeed.SetButtonChecked(SpeedEditMode, EditMode());
    ToolBarSpeed.SetButtonChecked(SpeedSmartViewer, AppSettings.SmartViewer);
    ToolBarSpeed.SetButtonEnabled(SpeedProperties, EditMode());
}

// With exactly one gallery selected, "スライドショー" shows its picture.
void FormThumbnail::RefreshMenuPicture() {
    QAction* slideshow = menus_.MenuGallery(ThumbnailMenus::GallerySlideshow);
    // Cleared first so that a picture from an earlier selection never stays when the checks below
    // return early.
    slideshow->setIcon(QIcon());
    if (list_.SelectedCount() != 1) return;
    // Inside RunStep, a failure while fetching the thumbnail only leaves the menu without a
    // picture.
    RunStep([&] {
        // List items count from 0 and galleries from 1: item 0 is gallery 1.
        const int gallery = list_.FirstSelected() + 1;
        // Checks both the count and the vector size so that Gallery() stays in range of each.
        if (gallery < 1 || gallery > Album.GalleryCount || gallery > int(Album.Galleries.size())) return;
        if (!Album.Gallery(gallery).ThumbMade) return;
        const QImage picture = GetThumbnail(gallery, false).Image();
        if (picture.isNull()) return;
        MenuHelper.Modify(ThumbnailMenus::GallerySlideshow, -1, -1, 0, ThumbnailMenus::ActionGalleries, picture);
    });
}

void FormThumbnail::MenuActions_Click(int index) {
    switch (index) {
    case ThumbnailMenus::ActionNewThumbnails:
        // Goes on only with Yes to question 10009. It then rescans, reloads the list from the
        // rescanned galleries and refills the pages, in that order.
        if (!AskYesNo(10009)) break;
        RescanGalleries(true);
        LoadThumbnails(ThumbnailList::FullReload);
        ShowAlbumProperties();
        break;
    case ThumbnailMenus::ActionRefresh:
        RescanGalleries(false);
        LoadThumbnails(ThumbnailList::FullReload);
        ShowAlbumProperties();
        break;
    case ThumbnailMenus::ActionPrint: PrintIndex(); break;
    case ThumbnailMenus::ActionEditMode: SetEditMode(!EditMode()); break;
    case ThumbnailMenus::ActionSmartViewer:
        AppSettings.SmartViewer = !AppSettings.SmartViewer;
        // MenuActions_Click does not refresh at its end, so this case updates the check mark and
        // tool button itself.
        RefreshCommands();
        break;
    case ThumbnailMenus::ActionExplore: {
        ClassShell shell;
        shell.hOwnerWnd = HandleOf(this);
        shell.Execute(Album.Folder, "", VerbExplore, kShowNormal, false);
        break;
    }
    default: break;
    }
}

void FormThumbnail::MenuGalleries_Click(int index) {
    switch (index) {
    case ThumbnailMenus::GallerySlideshow: PlaySelected(); break;
    case ThumbnailMenus::GalleryInformation: ShowGalleryInfo(); break;
    case ThumbnailMenus::GalleryProperties:
        // Offered in edit mode only.
        if (!EditMode()) break;
        // The gallery list is rebuilt and the items refreshed only when the dialog returns true.
        if (GalleryDialog().Dialog(this, FormDialog::PageGalleries)) {
            BuildGalleryList(false);
            LoadThumbnails(ThumbnailList::RefreshItems);
        }
        break;
    case ThumbnailMenus::GalleryMail: MailSelected(); break;
    case ThumbnailMenus::GalleryErase:
        // Offered in edit mode only.
        if (!EditMode() || !AskYesNo(10012)) break;
        EraseSelected();
        RescanGalleries(false);
        LoadThumbnails(ThumbnailList::FullReload);
        ShowAlbumProperties();
        break;
    case ThumbnailMenus::GallerySelectAll: SelectAll(); break;
    default: break;
    }
    // Runs after every command, the default case included.
    RefreshCommands();
}

void FormThumbnail::ToolBarSpeed_ItemClick(int32_t key) {
    switch (key) {
    case SpeedNewThumbnails: MenuActions_Click(ThumbnailMenus::ActionNewThumbnails); break;
    case SpeedRefresh: MenuActions_Click(ThumbnailMenus::ActionRefresh); break;
    case SpeedPrint: MenuActions_Click(ThumbnailMenus::ActionPrint); break;
    // Unlike the menu's toggle, these two buttons set a fixed mode.
    case SpeedViewer: SetEditMode(false); break;
    case SpeedEditMode: SetEditMode(true); break;
    case SpeedSmartViewer: MenuActions_Click(ThumbnailMenus::ActionSmartViewer); break;
    // Routed through the menu handler so the button keeps its edit-mode rule and its refresh.
    case SpeedProperties: MenuGalleries_Click(ThumbnailMenus::GalleryProperties); break;
    case SpeedHelp: ShowContextHelp(); break;
    default: break;
    }
}

void FormThumbnail::ToolBarSpeed_DropDown(int32_t key, int32_t x, int32_t y) {
    if (key == SpeedProperties) ShowGalleryMenu(QPoint(x, y), false);
}

// exec blocks until the menu closes. The default item is then cleared, so the shared menu does not
// keep it for the next popup.
void FormThumbnail::ShowGalleryMenu(const QPoint& where, bool withDefault) {
    RefreshCommands();
    QMenu* menu = menus_.MenuGalleries();
    if (withDefault) menu->setDefaultAction(menus_.MenuGallery(ThumbnailMenus::GallerySlideshow));
    menu->exec(where);
    menu->setDefaultAction(nullptr);
}

} // namespace gb
