#include "DecodeAhead.h"

#include "platform/ProgramState.h"

#include "PictureFile.h"

#include <QCoreApplication>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace gb {
namespace {

// More preparations than this at once are not taken: nothing prepares that far ahead.
constexpr size_t kMaxPrepared = 1024;

struct Job {
    enum State { Waiting, Running, Done, Cancelled };
    std::string path;
    DecodeRequest request;
    FileIdentity identity;
    std::mutex mutex;
    std::condition_variable finished;
    State state = Waiting;
    DecodedBitmap result;

    // Claims the job for the calling thread; false when another has it or it was dropped.
    bool Claim() {
        std::lock_guard lock(mutex);
        if (state != Waiting) return false;
        state = Running;
        return true;
    }
    void Run() {
        DecodedBitmap decoded = DecodeBitmapFile(path, request);
        std::lock_guard lock(mutex);
        result = std::move(decoded);
        state = Done;
        finished.notify_all();
    }
};

// The workers: their own pool (not Qt's global one, which others may fill), one thread
// per core.
QThreadPool& Workers() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool();
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        p->setExpiryTimeout(30000);
        // Before the application goes (and with it the image readers), the workers stop.
        qAddPostRoutine([] {
            CancelPreparedDecodes();
            Workers().waitForDone();
        });
        // A fresh program state (a test's) starts with no decode prepared or running.
        ProgramState::Instance().WhenFresh([] {
            CancelPreparedDecodes();
            WaitForDecodeWorkers();
        });
        return p;
    }();
    return *pool;
}

std::mutex registryMutex;
std::vector<std::shared_ptr<Job>>& Registry() {
    static std::vector<std::shared_ptr<Job>> jobs;
    return jobs;
}

// The job for `path` and `request`, taken out of the registry when `remove`.
std::shared_ptr<Job> Find(const std::string& path, const DecodeRequest& request, bool remove) {
    std::lock_guard lock(registryMutex);
    auto& jobs = Registry();
    auto it = std::find_if(jobs.begin(), jobs.end(),
                           [&](const std::shared_ptr<Job>& j) { return j->path == path && j->request == request; });
    if (it == jobs.end()) return nullptr;
    std::shared_ptr<Job> job = *it;
    if (remove) jobs.erase(it);
    return job;
}

} // namespace

void PrepareDecode(const std::string& path, const DecodeRequest& request) {
    auto job = std::make_shared<Job>();
    job->path = path;
    job->request = request;
    job->identity = IdentityOf(path);
    if (job->identity.size < 0) return; // not a regular file: nothing to decode
    {
        std::lock_guard lock(registryMutex);
        auto& jobs = Registry();
        if (jobs.size() >= kMaxPrepared) return;
        for (const auto& j : jobs)
            if (j->path == path && j->request == request) return;
        jobs.push_back(job);
    }
    Workers().start([job] {
        if (job->Claim()) job->Run();
    });
}

std::optional<DecodedBitmap> TakePreparedDecode(const std::string& path, const DecodeRequest& request) {
    std::shared_ptr<Job> job = Find(path, request, true);
    if (!job) return std::nullopt;
    // Not begun yet: decoding here is as quick as waiting for a worker to begin.
    if (job->Claim()) job->Run();
    std::unique_lock lock(job->mutex);
    job->finished.wait(lock, [&] { return job->state == Job::Done; });
    if (IdentityOf(path) != job->identity) return std::nullopt;
    return std::move(job->result);
}

bool DecodeReady(const std::string& path, const DecodeRequest& request) {
    std::shared_ptr<Job> job = Find(path, request, false);
    if (!job) return false;
    std::lock_guard lock(job->mutex);
    return job->state == Job::Done;
}

void CancelPreparedDecodes() {
    std::vector<std::shared_ptr<Job>> dropped;
    {
        std::lock_guard lock(registryMutex);
        dropped.swap(Registry());
    }
    for (const auto& job : dropped) {
        std::lock_guard lock(job->mutex);
        if (job->state == Job::Waiting) job->state = Job::Cancelled;
    }
}

void ReleaseOnWorker(QImage pixels) {
    // Below this the release costs less than handing it over.
    constexpr qsizetype kLarge = 4 * 1024 * 1024;
    if (pixels.sizeInBytes() < kLarge) return;
    Workers().start([pixels = std::move(pixels)]() mutable { pixels = QImage(); });
}

void WaitForDecodeWorkers() { Workers().waitForDone(); }

} // namespace gb
