// Shows the options window with two registered plug-ins, for looking at it as a
// person would (a test tool, not part of the program). Run under a display:
//   options_window_shot [picture.png]
// With a file name it saves a picture of the window after a second and ends.
#include "options/window/FormProperty.h"
#include "plugins/GeneralPlugin.h"
#include "settings/AppSettings.h"
#include "tests/common/WindowShot.h"

#include <QApplication>

using namespace gb;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    test::LookAsTheProgramDoes();
    AppSettings.Quality = 75;
    AppSettings.Effect = 1;
    AppSettings.Suspending = true;
    Plugins.Entries = {{"/usr/lib/glimmerbox/plugins/iPNG.spi", "PNG plug-in", true},
                       {"/home/hanako/plugins/ifTIFF.spi", "", false}};
    FormProperty form({[] { return true; }, [] {}});
    form.show();
    return test::RunForShot(app, form, argc, argv);
}
