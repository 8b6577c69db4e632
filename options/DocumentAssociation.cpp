#include "DocumentAssociation.h"

#include "platform/Desktop.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include "shell/GeneralWin32ExAPI.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace gb {

bool RegisterDocumentType() {
    SetBusyCursor(true);
    // Resource 1 is the registry tool, resource 2 the import template. Both go to the
    // program's own folder: the tool fills in its own folder for the program's. An
    // installed program's folder is read-only; then they go to the settings folder, and
    // the tool is told where the program and the libraries it runs on are.
    const char* resources[2] = {":/register/Register", ":/register/Glimmerbox.reg"};
    const std::string program = ProgramFolder(), folder = ProgramWorkFolder();
    std::vector<std::string> environment;
    if (folder != program) {
        const char* libraries = std::getenv("LD_LIBRARY_PATH");
        environment = {"GLIMMERBOX_PROGRAM_FOLDER=" + program,
                       "LD_LIBRARY_PATH=" + program + (libraries && *libraries ? ":" + std::string(libraries) : "")};
    }
    std::string files[2];
    bool ok = true;
    for (int k = 0; k < 2 && ok; ++k) {
        std::optional<std::string> bytes = ResourceBytes(resources[k]);
        files[k] = TempFileName(folder, "QOR");
        ok = bytes && !files[k].empty() && WriteFileBytes(files[k], *bytes);
    }
    if (ok) ok = MakeExecutable(files[0]);
    // The tool's work is waited for (five seconds at most) instead of sleeping a fixed
    // time, so its files are never removed under it and the program waits no longer
    // than needed.
    if (ok) RunProgramAndWait(files[0], {files[1]}, 5000, environment);
    // The files go also when a step failed, so that nothing is left behind.
    for (const std::string& file : files)
        if (!file.empty() && !RemoveFile(file)) ok = false;
    SetBusyCursor(false);
    return ok;
}

} // namespace gb
