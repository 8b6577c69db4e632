#pragma once
// A small web server on 127.0.0.1 for the end-to-end tests: it serves the files of one
// folder (GET only, one request a connection) from a thread of its own, so that the
// program under test can pull pictures from a page.
#include <atomic>
#include <string>
#include <thread>

namespace gb::e2e {

class LocalWebServer {
public:
    explicit LocalWebServer(std::string folder);
    ~LocalWebServer();
    LocalWebServer(const LocalWebServer&) = delete;
    LocalWebServer& operator=(const LocalWebServer&) = delete;

    // "http://127.0.0.1:PORT/" + path.
    std::string Url(const std::string& path) const;

private:
    void Serve();
    void Answer(int client);

    std::string folder_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace gb::e2e
