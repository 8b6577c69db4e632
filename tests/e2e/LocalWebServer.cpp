/*
 * Serves files from one folder over HTTP on the loopback address, so a test can hand the program a
 * page with pictures. The constructor opens a listening socket on a free port and starts a thread
 * running Serve. Serve accepts one connection at a time and hands it to Answer, which reads the
 * request head, maps its path to a file and writes a single HTTP/1.0 response. The destructor
 * raises stop_, joins that thread and only then closes the listener.
 */
#include "LocalWebServer.h"

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace gb::e2e {
namespace {

// Only the text after the last dot counts and the match is case-sensitive: "a.tar.gz" gives "gz"
// and "PHOTO.JPG" gives "JPG", and both are served as application/octet-stream.
std::string TypeOf(const std::string& path) {
    const auto dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    if (ext == "html" || ext == "htm") return "text/html; charset=utf-8";
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    if (ext == "png") return "image/png";
    return "application/octet-stream";
}

// Turns each "%" and its two hex digits into one byte, so "/a%20b.jpg" becomes "/a b.jpg"; a "%"
// with fewer than two characters after it is copied as it stands.
std::string Decoded(const std::string& path) {
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size()) {
            out += char(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

} // namespace

LocalWebServer::LocalWebServer(std::string folder) : folder_(std::move(folder)) {
    // sin_port stays zero from the value-initialisation below, so bind lets the kernel pick a free
    // port, and getsockname reads that port back into address.
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the test web server cannot listen");
    port_ = ntohs(address.sin_port);
    // The thread starts only after the socket listens; a throw above leaves no thread to join.
    thread_ = std::thread([this] { Serve(); });
}

LocalWebServer::~LocalWebServer() {
    // Serve waits at most 100 ms per poll, so it sees stop_ soon after any request in progress
    // ends; the listener is closed after join so the thread never polls a closed descriptor.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    close(listener_);
}

std::string LocalWebServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

void LocalWebServer::Serve() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // A timeout or error just loops back, which is what lets the stop_ check run.
        if (poll(&p, 1, 100) <= 0) continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Answer(client);
        close(client);
    }
}

// Gives up without answering if the blank line ending the head does not come within 2 s of each
// read; any body after the head is ignored.
void LocalWebServer::Answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0) return;
        const ssize_t n = read(client, buffer, sizeof buffer);
        if (n <= 0) return;
        request.append(buffer, size_t(n));
    }
    std::istringstream line(request.substr(0, request.find("\r\n")));
    std::string method, target;
    // The method is read but not checked, so every request is answered as a GET would be.
    line >> method >> target;
    // The query is dropped before decoding: "/index.html?x=1" becomes "/index.html".
    std::string path = Decoded(target.substr(0, target.find('?')));
    if (path.empty() || path == "/") path = "/index.html";
    std::ifstream file(folder_ + path, std::ios::binary);
    std::ostringstream body;
    body << file.rdbuf();
    std::string answer;
    // A file that failed to open, or a path holding "..", gets an empty 404.
    if (!file || path.find("..") != std::string::npos) {
        answer = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
        const std::string bytes = body.str();
        answer = "HTTP/1.0 200 OK\r\nContent-Type: " + TypeOf(path) + "\r\nContent-Length: " +
                 std::to_string(bytes.size()) + "\r\nConnection: close\r\n\r\n" + bytes;
    }
    // write may send less than asked, so the loop resumes from the bytes already sent.
    for (size_t sent = 0; sent < answer.size();) {
        const ssize_t n = write(client, answer.data() + sent, answer.size() - sent);
        if (n <= 0) return;
        sent += size_t(n);
    }
}

} // namespace gb::e2e
