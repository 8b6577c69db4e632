/*
 * Starts other programs with posix_spawn and polls waitpid every 5 ms until they end or a deadline
 * on the steady clock passes. It also adds the owner's execute bit to a file. RunProgramAndWait
 * passes this process's environment to the program, with any variables named in `environment`
 * replaced. StartProgramAndWait looks the program up in PATH and keeps the current environment.
 * When its wait runs out, a detached thread reaps the program once it ends.
 */
#include "Process.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace gb {

std::optional<int> RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments,
                                     int timeoutMs, const std::vector<std::string>& environment) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // This process's variables, less those that `environment` sets anew, then those.
    std::vector<char*> envp;
    // Variables are matched by name including the "=": "PATH=/usr/bin" is dropped for "PATH=/opt",
    // but "PATHX=1" is kept, since "PATHX" differs from "PATH=". An override without "=" replaces
    // nothing but is still appended.
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const bool replaced = std::any_of(environment.begin(), environment.end(), [&](const std::string& n) {
            const size_t equals = n.find('=');
            return equals != std::string::npos && entry.substr(0, equals + 1) == std::string_view(n).substr(0, equals + 1);
        });
        if (!replaced) envp.push_back(*e);
    }
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn takes `program` as a path and searches no PATH, unlike posix_spawnp below.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return std::nullopt;
    // Waiting on another process takes real time, whatever clock the program uses.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        // A program ended by a signal gives nullopt, the same as one that is still running.
        if (done == pid) return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
        if (done < 0) return std::nullopt;
        // With a timeout of 0, waitpid is asked exactly once before giving up.
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt; // it goes on on its own
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

ProgramOutcome StartProgramAndWait(const std::string& program, const std::vector<std::string>& arguments, int waitMs) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ProgramOutcome outcome;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return outcome;
    // Waiting on another process takes real time, whatever clock the program uses.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            outcome.kind = ProgramOutcome::Exited;
            // A program killed by signal 9 reports 137.
            outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return outcome;
        }
        if (done < 0) return outcome;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The thread owns only the copied pid and blocks until the program ends, so it is reaped
    // rather than left as a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    outcome.kind = ProgramOutcome::StillRunning;
    return outcome;
}

bool MakeExecutable(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    // All existing mode bits, set-id and sticky included, are kept: 0644 becomes 0744.
    return chmod(path.c_str(), (st.st_mode & 07777) | S_IXUSR) == 0;
}

} // namespace gb
