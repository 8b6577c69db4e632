#pragma once
// A small web server on 127.0.0.1 for tests: it answers each path it was given with
// its fixed response, 404 for any other, and never answers a path it is told to hold.
// It can also misbehave as broken servers do: send raw bytes and close, send a body
// that never ends, or send a first few bytes and then nothing more.
#include <QByteArray>
#include <QTcpServer>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gb::test {

class TestWebServer : public QTcpServer {
public:
    struct Response {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
    };

    TestWebServer();
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path) const;
    void Serve(const std::string& path, const QByteArray& body, const QByteArray& contentType = "text/html");
    void Fail(const std::string& path, int status);
    // Requests of this path get no answer (until the test ends).
    void Hold(const std::string& path) { held_.insert(path); }
    // Requests of this path get exactly these bytes (status line and headers included),
    // then the connection is closed.
    void ServeRaw(const std::string& path, const QByteArray& response) { raw_[path] = response; }
    // A picture whose body never ends: data as fast as the client takes it.
    void ServeEndless(const std::string& path) { endless_.insert(path); }
    // Headers announcing `announced` bytes, then `first` of them, then nothing (the
    // connection stays open).
    void ServeStalled(const std::string& path, long long announced, const QByteArray& first) {
        stalled_[path] = {announced, first};
    }
    // The paths requested so far, in order.
    const std::vector<std::string>& Requested() const { return requested_; }

private:
    void Answer(class QTcpSocket* socket);

    std::map<std::string, Response> responses_;
    std::set<std::string> held_;
    std::map<std::string, QByteArray> raw_;
    std::set<std::string> endless_;
    std::map<std::string, std::pair<long long, QByteArray>> stalled_;
    std::vector<std::string> requested_;
};

} // namespace gb::test
