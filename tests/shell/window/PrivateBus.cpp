/*
 * Runs one dbus-daemon for the whole test program through a googletest global environment and
 * points both the session and the system bus addresses at it before any test runs. HavePrivateBus
 * reports whether it started; without it, both addresses lead to a path that does not exist.
 */
#include "PrivateBus.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace gb::test {
namespace {

class PrivateBusEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        daemon_ = std::make_unique<QProcess>();
        // --print-address=1 writes the bus address to standard output, which is read below as the
        // first line.
        daemon_->start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!daemon_->waitForStarted(5000) || !daemon_->waitForReadyRead(5000)) {
            daemon_.reset();
            // Without a private bus no test may reach a real one.
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/glimmerbox-test-bus");
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/glimmerbox-test-bus");
            return;
        }
        const QByteArray address = daemon_->readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
        running = true;
    }
    void TearDown() override {
        if (!daemon_) return;
        daemon_->kill();
        daemon_->waitForFinished(5000);
        daemon_.reset();
    }
    static inline bool running = false;

private:
    std::unique_ptr<QProcess> daemon_;
};

// This is registered during static initialisation, so SetUp runs before the first test and before
// Qt's first use of a bus.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new PrivateBusEnvironment);

} // namespace

bool HavePrivateBus() { return PrivateBusEnvironment::running; }

} // namespace gb::test
