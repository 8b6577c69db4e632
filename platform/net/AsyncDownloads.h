#pragma once
// Asynchronous downloads: a request carries an address, a type and a key; its
// completion arrives later on the user-interface thread with the same type and key,
// holding the whole resource as bytes (type 2) or the path of a temporary file with
// the data (type 1), which the receiver may copy and must delete. Pending requests can
// be cancelled by key; a cancelled request reports nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace gb {

enum AsyncReadType : int { AsyncTypeFile = 1, AsyncTypeByteArray = 2 };

// Why a download failed.
enum class DownloadFailure {
    None,
    Network,  // no answer, or an answer that is an error (404 ...)
    TooLarge, // more than the download may hold, or announced so
    Stalled,  // the data stopped coming, or came too slowly to ever end
    CutShort, // the connection ended before the announced length arrived
    NoRoom,   // the temporary file could not be written
};

// One finished download.
struct AsyncResult {
    AsyncReadType Type = AsyncTypeByteArray;
    std::string Key;
    std::string Url;
    bool Ok = false;
    DownloadFailure Failure = DownloadFailure::None;
    std::string Error;       // why it failed ("" when Ok)
    std::string Bytes;       // type 2: the resource
    std::string File;        // type 1: the temporary file ("" when it failed)
    std::string ContentType; // the server's declared content type, "" when none
};

class AsyncDownloads {
public:
    // What a download may take before it fails. Pages are kept in memory, files go to
    // their temporary file as they arrive (only a small buffer is held in memory), so a
    // server that never ends its body exhausts neither. A download in which fewer than
    // `stallBytes` arrive within any `stallMs` (on the platform clock) has stalled: a
    // server that drips a byte now and then never ends it. A download waiting in the
    // network layer's queue (a few connections per host) is not stalled: its time counts
    // from its answer's first header. The downloads under way together may hold at most
    // `maxPendingBytes`, so that a page of endless links cannot fill the disk.
    struct Limits {
        long long maxPageBytes = 64ll << 20;
        long long maxFileBytes = 256ll << 20;
        long long maxPendingBytes = 1ll << 30;
        uint32_t stallMs = 30000;
        long long stallBytes = 1024;
    };
    Limits Bounds;

    AsyncDownloads();
    // Abandons every pending request and removes its temporary file.
    ~AsyncDownloads();
    AsyncDownloads(const AsyncDownloads&) = delete;
    AsyncDownloads& operator=(const AsyncDownloads&) = delete;

    // Whether `url` is an address of the web (http or https): only such addresses are
    // downloaded or handed to the browser, never a local path or another scheme.
    static bool IsWebAddress(const std::string& url);

    // Receives every completion.
    std::function<void(const AsyncResult&)> Completed;

    // Starts a download of an http, https or file address. False, with the reason in
    // `error`, when the request is refused (an address that is not absolute, another
    // scheme, no temporary file for type 1).
    bool Start(const std::string& url, AsyncReadType type, const std::string& key, std::string& error);
    // Cancels every pending request with this key; false when there was none.
    bool Cancel(const std::string& key);
    int Pending() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace gb
