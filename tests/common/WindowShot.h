#pragma once
// The end of a screenshot tool: runs the application; given a file name (first argument),
// it saves a picture of `window` a second after start and ends.
#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace gb::test {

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
