/*
 * Fills the editor's two extension slots: the builder of the Internet page and the index print.
 * Each lambda gives its module a set of callbacks into the editor instead of the editor itself.
 * The status, reload and repaint calls go back through FormThumbnail's own methods. The callbacks
 * keep a reference to the editor, so they may run only while it exists.
 */
#include "InternetAndPrint.h"

#include "FormThumbnail.h"
#include "GeneralEditor.h"
#include "editor/print/IndexPrint.h"
#include "editor/internet/InternetPage.h"

#include <QVBoxLayout>

namespace gb {

void InstallInternetAndPrint() {
    // The page lives in the editor's page frame, so it never outlives the editor it
    // calls back.
    EditorExtensions().InternetPage = [](FormThumbnail& editor, QWidget* frame) {
        InternetPage::EditorLink link;
        link.ShowStatus = [&editor](std::optional<bool> busy, int16_t message) { editor.ShowStatus(busy, message); };
        link.LoadThumbnails = [&editor](int16_t mode) { editor.LoadThumbnails(mode); };
        link.ShowAlbumProperties = [&editor] { editor.ShowAlbumProperties(); };
        // Main().Reload may be empty, and calling an empty std::function throws, so it is tested
        // first.
        link.Reload = [&editor] {
            if (editor.Main().Reload) editor.Main().Reload();
        };
        // With no margins, the page fills the whole frame and resizes with it.
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new InternetPage(std::move(link), frame));
    };
    EditorExtensions().PrintIndex = [](FormThumbnail& editor) {
        IndexPrintHost host;
        host.Owner = HandleOf(&editor);
        host.ShowStatus = [&editor](std::optional<bool> busy, int16_t message) { editor.ShowStatus(busy, message); };
        // Repaints the editor at once, so the window stays drawn while printing keeps control.
        host.Repaint = [&editor] { editor.repaint(); };
        PrintIndex(host);
    };
}

} // namespace gb
