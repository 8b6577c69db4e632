// The program: the application shell with the windows it opens.
#include "app/Startup.h"
#include "editor/AlbumEditor.h"
#include "editor/InternetAndPrint.h"
#include "library/window/LibraryWindowLink.h"
#include "options/window/OptionsWindowLink.h"

int main(int argc, char** argv) {
    return gb::RunProgram(argc, argv, [](gb::FormMain& main) {
        gb::InstallAlbumEditor(main);
        gb::InstallInternetAndPrint();
        gb::InstallLibraryWindow(main);
        gb::InstallOptionsWindow(main);
    });
}
