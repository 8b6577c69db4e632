#include "AsyncDownloads.h"

#include "platform/Clock.h"
#include "platform/DirectorySearch.h"
#include "platform/Folders.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <list>
#include <vector>

namespace gb {
namespace {

// A download that gets no answer at all for this long fails (real time, a backstop of
// the stall rule, which runs on the platform clock).
constexpr int kTransferTimeoutMs = 60000;
// What the network layer may hold of a reply before this side has taken it.
constexpr qint64 kReadBufferBytes = 256 * 1024;
// How often pending downloads are looked at for stalls.
constexpr int kStallCheckMs = 500;

struct Request {
    QNetworkReply* reply = nullptr;
    AsyncReadType type = AsyncTypeByteArray;
    std::string key;
    std::string url;
    std::unique_ptr<QFile> file; // type 1
    QByteArray bytes;            // type 2
    long long received = 0;
    bool flowing = false;        // the answer began: the stall rule applies from then on
    uint32_t windowStart = 0;    // the stall rule's current window, on the platform clock
    long long windowBytes = 0;
    DownloadFailure failure = DownloadFailure::None; // set while receiving
    std::string failureText;
};

} // namespace

class AsyncDownloads::Impl {
public:
    explicit Impl(AsyncDownloads& owner) : owner_(owner) {
        stallTimer_.setInterval(kStallCheckMs);
        QObject::connect(&stallTimer_, &QTimer::timeout, [this] { CheckStalls(); });
    }
    ~Impl() {
        for (auto& request : requests_) Drop(*request);
    }

    bool Start(const std::string& url, AsyncReadType type, const std::string& key, std::string& error) {
        const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
        const QString scheme = address.scheme().toLower();
        if (!address.isValid() || address.isRelative()) {
            error = "not an absolute address: " + url;
            return false;
        }
        // Only the web: a link to "file:" or any other scheme is refused before anything
        // is read of it.
        if (!IsWebAddress(url)) {
            error = "not a web address: " + scheme.toStdString();
            return false;
        }
        if (type != AsyncTypeFile && type != AsyncTypeByteArray) {
            error = "unknown read type";
            return false;
        }
        auto request = std::make_unique<Request>();
        request->type = type;
        request->key = key;
        request->url = url;
        if (type == AsyncTypeFile) {
            const std::string path = CreateTempFile(TempPath(), "~DL");
            request->file = std::make_unique<QFile>(QString::fromStdString(path));
            if (path.empty() || !request->file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                if (!path.empty()) QFile::remove(QString::fromStdString(path));
                error = "no temporary file for the download";
                return false;
            }
        }
        QNetworkRequest networkRequest(address);
        networkRequest.setTransferTimeout(kTransferTimeoutMs);
        request->reply = manager_.get(networkRequest);
        request->reply->setReadBufferSize(kReadBufferBytes);
        request->windowStart = TimeGetTime();
        Request* raw = request.get();
        requests_.push_back(std::move(request));
        QObject::connect(raw->reply, &QNetworkReply::metaDataChanged, raw->reply, [this, raw] { CheckAnnounced(*raw); });
        QObject::connect(raw->reply, &QNetworkReply::readyRead, raw->reply, [this, raw] { Receive(*raw); });
        QObject::connect(raw->reply, &QNetworkReply::finished, raw->reply, [this, raw] { Finish(raw); });
        stallTimer_.start();
        return true;
    }

    bool Cancel(const std::string& key) {
        bool any = false;
        for (auto it = requests_.begin(); it != requests_.end();) {
            if ((*it)->key == key) {
                Drop(**it);
                it = requests_.erase(it);
                any = true;
            } else {
                ++it;
            }
        }
        return any;
    }

    int Pending() const { return int(requests_.size()); }

private:
    long long Limit(const Request& request) const {
        return request.file ? owner_.Bounds.maxFileBytes : owner_.Bounds.maxPageBytes;
    }

    // Ends a download that failed while it was received; the reply's finished signal
    // then reports it. Nothing may touch the request after this call.
    static void Stop(Request& request, DownloadFailure failure, const std::string& text) {
        request.failure = failure;
        request.failureText = text;
        request.bytes.clear();
        request.reply->abort();
    }

    // A body announced larger than the download may take is refused before it comes.
    // The answer began: from now on its data can flow, and the stall rule applies.
    void CheckAnnounced(Request& request) {
        if (!request.flowing) {
            request.flowing = true;
            request.windowStart = TimeGetTime();
            request.windowBytes = 0;
        }
        const QVariant length = request.reply->header(QNetworkRequest::ContentLengthHeader);
        if (request.failure == DownloadFailure::None && length.isValid() && length.toLongLong() > Limit(request))
            Stop(request, DownloadFailure::TooLarge, "the resource is announced too large");
    }

    void Receive(Request& request) {
        if (!request.reply->isOpen()) return; // aborted
        const QByteArray data = request.reply->readAll();
        if (request.failure != DownloadFailure::None) return;
        request.received += data.size();
        request.windowBytes += data.size();
        long long pending = 0;
        for (const auto& r : requests_) pending += r->received;
        if (request.received > Limit(request)) {
            Stop(request, DownloadFailure::TooLarge, "the resource is too large");
        } else if (pending > owner_.Bounds.maxPendingBytes) {
            Stop(request, DownloadFailure::TooLarge, "the downloads under way together are too large");
        } else if (request.file) {
            if (request.file->write(data) != data.size())
                Stop(request, DownloadFailure::NoRoom, "the temporary file cannot be written");
        } else {
            request.bytes += data;
        }
    }

    // Fails every download in which too little arrived within the stall window.
    void CheckStalls() {
        const uint32_t now = TimeGetTime();
        std::vector<Request*> stalled;
        for (auto& request : requests_) {
            if (!request->flowing || request->failure != DownloadFailure::None ||
                now - request->windowStart < owner_.Bounds.stallMs)
                continue;
            if (request->windowBytes < owner_.Bounds.stallBytes) stalled.push_back(request.get());
            request->windowStart = now;
            request->windowBytes = 0;
        }
        for (Request* raw : stalled) {
            const bool pending = std::any_of(requests_.begin(), requests_.end(), [raw](const auto& r) { return r.get() == raw; });
            if (pending) Stop(*raw, DownloadFailure::Stalled, "the download stalled");
        }
        if (requests_.empty()) stallTimer_.stop();
    }

    void Finish(Request* raw) {
        auto it = std::find_if(requests_.begin(), requests_.end(), [raw](const auto& r) { return r.get() == raw; });
        if (it == requests_.end()) return;
        std::unique_ptr<Request> request = std::move(*it);
        requests_.erase(it);
        Receive(*request);

        AsyncResult result;
        result.Type = request->type;
        result.Key = request->key;
        result.Url = request->url;
        result.ContentType = request->reply->header(QNetworkRequest::ContentTypeHeader).toString().toStdString();
        // The announced length counts the bytes as sent; a body the network layer
        // unpacks (Content-Encoding) arrives longer.
        QVariant announced = request->reply->header(QNetworkRequest::ContentLengthHeader);
        const QByteArray encoding = request->reply->rawHeader("Content-Encoding").trimmed().toLower();
        if (!encoding.isEmpty() && encoding != "identity") announced = QVariant();
        if (request->failure != DownloadFailure::None) {
            result.Failure = request->failure;
            result.Error = request->failureText;
        } else if (announced.isValid() && announced.toLongLong() != request->received) {
            // Less than the server announced: the connection broke off.
            result.Failure = DownloadFailure::CutShort;
            result.Error = "the transfer was cut short (" + std::to_string(request->received) + " of " +
                           std::to_string(announced.toLongLong()) + " bytes)";
        } else if (request->reply->error() != QNetworkReply::NoError) {
            result.Failure = DownloadFailure::Network;
            result.Error = request->reply->errorString().toStdString();
        } else {
            result.Ok = true;
        }
        if (request->file) {
            const QString path = request->file->fileName();
            if (!request->file->flush() && result.Ok) {
                result.Ok = false;
                result.Failure = DownloadFailure::NoRoom;
                result.Error = "the temporary file cannot be written";
            }
            request->file->close();
            if (result.Ok) result.File = path.toStdString();
            else QFile::remove(path);
        } else if (result.Ok) {
            result.Bytes = request->bytes.toStdString();
        }
        request->reply->disconnect();
        request->reply->deleteLater();
        if (owner_.Completed) owner_.Completed(result);
    }

    // Abandons a request: no completion, no temporary file left.
    static void Drop(Request& request) {
        request.reply->disconnect();
        request.reply->abort();
        request.reply->deleteLater();
        if (request.file) {
            request.file->close();
            request.file->remove();
        }
    }

    AsyncDownloads& owner_;
    QNetworkAccessManager manager_;
    QTimer stallTimer_;
    std::list<std::unique_ptr<Request>> requests_;
};

AsyncDownloads::AsyncDownloads() : impl_(std::make_unique<Impl>(*this)) {}
AsyncDownloads::~AsyncDownloads() = default;

bool AsyncDownloads::Start(const std::string& url, AsyncReadType type, const std::string& key, std::string& error) {
    return impl_->Start(url, type, key, error);
}

bool AsyncDownloads::Cancel(const std::string& key) { return impl_->Cancel(key); }

bool AsyncDownloads::IsWebAddress(const std::string& url) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.isRelative() && !address.host().isEmpty() &&
           (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

int AsyncDownloads::Pending() const { return impl_->Pending(); }

} // namespace gb
