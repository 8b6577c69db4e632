#include "Wallpaper.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace gb {
namespace {

// How long the portal may take to answer: it may ask the user first.
constexpr int kAnswerMilliseconds = 60000;

// Receives the portal's Response signal for one request.
class PortalAnswer : public QObject {
    Q_OBJECT
public:
    std::optional<uint> response;
    QEventLoop loop;
public slots:
    void Response(uint code, const QVariantMap&) {
        response = code;
        loop.quit();
    }
};

} // namespace

bool SetDesktopWallpaper(const std::string& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    QDBusUnixFileDescriptor file(fd); // keeps its own copy of the descriptor
    ::close(fd);

    // The request's object path is known before the call, so that its answer cannot
    // arrive before anyone listens for it.
    static int requests = 0;
    const QString token = QStringLiteral("glimmerbox%1").arg(++requests);
    QString sender = bus.baseService().mid(1).replace('.', '_');
    const QString request = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
    PortalAnswer answer;
    bus.connect(QString(), request, "org.freedesktop.portal.Request", "Response", &answer,
                SLOT(Response(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                                       "org.freedesktop.portal.Wallpaper", "SetWallpaperFile");
    QVariantMap options{{"handle_token", token}, {"show-preview", false}, {"set-on", QStringLiteral("background")}};
    call << QString() << QVariant::fromValue(file) << options;
    QDBusReply<QDBusObjectPath> reply = bus.call(call, QDBus::Block, 5000);
    bool ok = false;
    if (reply.isValid()) {
        // A portal older than handle tokens answers on the path it returns.
        if (reply.value().path() != request)
            bus.connect(QString(), reply.value().path(), "org.freedesktop.portal.Request",
                        "Response", &answer, SLOT(Response(uint, QVariantMap)));
        if (!answer.response) {
            QTimer::singleShot(kAnswerMilliseconds, &answer.loop, &QEventLoop::quit);
            answer.loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        ok = answer.response && *answer.response == 0;
    }
    bus.disconnect(QString(), request, "org.freedesktop.portal.Request", "Response", &answer,
                   SLOT(Response(uint, QVariantMap)));
    return ok;
}

} // namespace gb

#include "Wallpaper.moc"
