/*
 * Switches visual styles by renaming one manifest file in the program's folder between two names.
 * Whichever name exists decides the state, so nothing else is stored.
 */
#include "VisualStyle.h"

#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "shell/GeneralWin32ExAPI.h"
#include "shell/window/ClassTheme.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace gb {
namespace {

constexpr int32_t kEditionWithManifests = 8;

std::string ManifestBase() {
    // completeBaseName drops only the last suffix, so "a.b.exe" gives "a.b" and a file name
    // without a dot is kept whole.
    const std::string program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    return ProgramFolder() + "/" + program;
}

} // namespace

std::string ActiveManifestPath() { return ManifestBase() + ".EXE.Manifest"; }
std::string ParkedManifestPath() { return ManifestBase() + ".Manifest.XML"; }

bool CanUseVisualStyles() { return ClassTheme().Edition() == kEditionWithManifests; }

bool IsVisualStyleOn() { return FileExists(ActiveManifestPath()); }

bool SetVisualStyle(bool on) {
    const std::string from = on ? ParkedManifestPath() : ActiveManifestPath();
    const std::string to = on ? ActiveManifestPath() : ParkedManifestPath();
    // Already in the wanted state, or blocked by an existing entry under the target name: reported
    // as success without touching either file.
    if (!FileExists(from) || EntryExists(to)) return true;
    return RenameFile(from, to);
}

} // namespace gb
