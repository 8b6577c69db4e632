/*
 * Installs a seam in the main window that makes the options window, runs it modally, then destroys
 * it.
 */
#include "OptionsWindowLink.h"

#include "FormProperty.h"
#include "app/FormMain.h"

namespace gb {

void InstallOptionsWindow(FormMain& main) {
    main.Seams.ShowOptions = [](FormMain& owner) {
        // The two callbacks hold the owner by reference, which holds because the window lives only
        // until exec returns.
        FormProperty options({[&owner] { return owner.CanTrashRecents(); }, [&owner] { owner.TrashRecents(); }},
                             &owner);
        options.exec();
    };
}

} // namespace gb
