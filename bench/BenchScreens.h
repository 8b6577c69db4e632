#pragma once
// Screens of chosen sizes on Qt's off-screen platform, set before the application
// starts (unless a display was chosen): a window on them is painted as much as on a
// real screen of that size, not just the part a small default screen would show.
#include "BenchPictures.h"

#include <QTemporaryDir>

namespace gb::bench {

// `screens` is the platform's list, for instance
// {"name": "UHD", "x": 0, "y": 0, "width": 3840, "height": 2160, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
inline bool UseOffscreenScreens(const char* screens) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    static QTemporaryDir dir;
    const QString file = dir.filePath("screens.json");
    WriteBytes(file, QByteArray(R"({"screens": [)") + screens + "]}");
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toLocal8Bit());
    return true;
}

} // namespace gb::bench
