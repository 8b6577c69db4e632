#pragma once
// The start and end of a screenshot tool: the program's look, then the application run;
// given a file name (first argument), it saves a picture of the window a second after
// start and ends.
#include "platform/Desktop.h"
#include "platform/KeyState.h"

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace gb::test {

// The start of a screenshot tool: the locale, fonts and key tracking the program sets
// up, and the program's dialog font.
inline void LookAsTheProgramDoes() {
    InstallJapaneseLocale();
    InstallFontSubstitutions();
    InstallKeyStateTracker();
    QApplication::setFont(QFont(QString::fromStdString(MapFontName("MS UI Gothic")), 9));
}

inline int RunForShot(QApplication& app, QWidget& window, int argc, char** argv) {
    if (argc > 1) {
        const QString path = QString::fromLocal8Bit(argv[1]);
        QTimer::singleShot(1000, &app, [&window, path] {
            window.grab().save(path);
            QApplication::quit();
        });
    }
    return app.exec();
}

} // namespace gb::test
