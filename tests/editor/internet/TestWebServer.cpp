/*
 * Runs a loopback HTTP server on a port the system picks and replies to each request according to
 * its path. Each accepted socket gathers request bytes in a dynamic property until the blank line
 * that ends the headers arrives, then Answer takes the path from the request line. Answer checks
 * held paths first, then raw, stalled and endless ones, and last the fixed responses, with 404 for
 * an unknown path. Every request whose headers are complete is appended to the list of requested
 * paths.
 */
#include "TestWebServer.h"

#include <QTcpSocket>

namespace gb::test {

TestWebServer::TestWebServer() {
    // Port 0 asks the system for any free port; Url reads the chosen one back through
    // serverPort().
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several waiting sockets, so the loop drains them
        // all.
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

std::string TestWebServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(serverPort()) + path;
}

void TestWebServer::Serve(const std::string& path, const QByteArray& body, const QByteArray& contentType) {
    responses_[path] = {200, contentType, body};
}

void TestWebServer::Fail(const std::string& path, int status) { responses_[path] = {status, "text/plain", "no"}; }

void TestWebServer::Answer(QTcpSocket* socket) {
    // Headers may arrive in several reads, so the bytes seen so far are kept on the socket between
    // calls.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n")) return;
    // A request line such as "GET /a.html HTTP/1.1" splits into three words, and the path is the
    // second; a line without spaces falls back to "/".
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const std::string path = words.size() > 1 ? words[1].toStdString() : "/";
    requested_.push_back(path);
    // A held path gets no write and no close, so the client waits on an open connection.
    if (held_.count(path)) return;
    if (raw_.count(path)) {
        socket->write(raw_[path]);
        socket->disconnectFromHost();
        return;
    }
    if (stalled_.count(path)) {
        const auto& [announced, first] = stalled_[path];
        // The announced length is larger than `first`, so the client keeps waiting for bytes that
        // never come.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(announced) +
                      "\r\n\r\n" + first);
        return;
    }
    if (endless_.count(path)) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nConnection: close\r\n\r\n");
        const QByteArray chunk(64 * 1024, '\xFF');
        socket->write(chunk);
        // More as soon as the last went out, until the client gives up.
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk] {
            // More is written only while less than one chunk is still queued, so the send buffer
            // stays under two chunks.
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < chunk.size())
                socket->write(chunk);
        });
        return;
    }
    auto it = responses_.find(path);
    const Response response = it != responses_.end() ? it->second : Response{404, "text/plain", "not found"};
    // Any status other than 200 gets the reason "Error": Fail("/x", 500) sends "HTTP/1.1 500
    // Error" with Content-Length 2 and body "no".
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + (response.status == 200 ? " OK" : " Error") +
                       "\r\nContent-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    if (!response.contentType.isEmpty()) reply += "Content-Type: " + response.contentType + "\r\n";
    reply += "Connection: close\r\n\r\n" + response.body;
    socket->write(reply);
    socket->disconnectFromHost();
}

} // namespace gb::test
