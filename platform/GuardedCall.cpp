#include "GuardedCall.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <list>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace gb {
namespace {

// The signal the watchdog sends to a thread whose guarded call ran out of time.
constexpr int kTimeUp = SIGUSR2;
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// The guarded call running on this thread, if any: where to jump back to, and which
// call it is (a time-up signal for an earlier call is ignored).
struct ThreadGuard {
    sigjmp_buf* jump = nullptr;
    volatile sig_atomic_t armed = 0;
    volatile sig_atomic_t generation = 0;
};
thread_local ThreadGuard guard;

void OnSignal(int signal, siginfo_t* info, void*) {
    if (guard.armed && guard.jump) {
        if (signal != kTimeUp || (info && info->si_value.sival_int == guard.generation)) {
            guard.armed = 0;
            siglongjmp(*guard.jump, signal == kTimeUp ? 2 : 1);
        }
    }
    if (signal == kTimeUp) return; // a late time-up of a call that has returned
    // A fault outside every guarded call is the program's own: its usual end.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// A stack of its own for the handler, so that a guarded call that overflows its stack
// can still be ended.
void EnsureSignalStack() {
    thread_local bool ready = false;
    if (ready) return;
    ready = true;
    static thread_local std::unique_ptr<char[]> memory;
    const size_t size = 256 * 1024;
    memory.reset(new char[size]);
    stack_t stack{};
    stack.ss_sp = memory.get();
    stack.ss_size = size;
    sigaltstack(&stack, nullptr);
}

void InstallHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = OnSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        for (int s : kFaults) sigaction(s, &action, nullptr);
        sigaction(kTimeUp, &action, nullptr);
    });
}

// The calls running with a time limit, watched by one thread that sends time-up
// signals.
struct Watched {
    pthread_t thread;
    int generation;
    std::chrono::steady_clock::time_point deadline;
    bool signalled = false;
};

class Watchdog {
public:
    static Watchdog& Instance() {
        static Watchdog* dog = new Watchdog; // never ends: guarded calls may run at exit
        return *dog;
    }
    std::list<Watched>::iterator Watch(const Watched& w) {
        std::lock_guard lock(mutex_);
        auto it = watched_.insert(watched_.end(), w);
        wake_.notify_one();
        return it;
    }
    void Forget(std::list<Watched>::iterator it) {
        std::lock_guard lock(mutex_);
        watched_.erase(it);
    }

private:
    Watchdog() { std::thread([this] { Run(); }).detach(); }
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            auto next = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            for (const Watched& w : watched_)
                if (!w.signalled && w.deadline < next) next = w.deadline;
            wake_.wait_until(lock, next);
            const auto now = std::chrono::steady_clock::now();
            for (Watched& w : watched_) {
                if (w.signalled || now < w.deadline) continue;
                w.signalled = true;
                sigval value{};
                value.sival_int = w.generation;
                pthread_sigqueue(w.thread, kTimeUp, value);
            }
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::list<Watched> watched_;
};

std::atomic<int> generations{0};

} // namespace

CallEnd RunGuarded(const std::function<void()>& call, int timeoutMs) {
    InstallHandlers();
    EnsureSignalStack();
    const ThreadGuard outer{guard.jump, guard.armed, guard.generation};
    sigjmp_buf jump;
    const int generation = ++generations;
    Watchdog& dog = Watchdog::Instance();
    const auto watched =
        dog.Watch({pthread_self(), generation, std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)});
    guard.jump = &jump;
    guard.generation = generation;
    const int how = sigsetjmp(jump, 1);
    if (how == 0) {
        guard.armed = 1;
        call();
    }
    guard.armed = 0;
    dog.Forget(watched);
    guard.jump = outer.jump;
    guard.generation = outer.generation;
    guard.armed = outer.armed;
    return how == 0 ? CallEnd::Returned : how == 2 ? CallEnd::Hung : CallEnd::Crashed;
}

} // namespace gb
