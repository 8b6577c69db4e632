#pragma once
// Starting other programs.
#include <optional>
#include <string>
#include <vector>

namespace gb {

// Starts `program` with `arguments` (no shell, no window of its own) and waits until it
// ends or `timeoutMs` has passed. The exit code, or nullopt when it could not be started
// or did not end in time (it then goes on running on its own). `environment` ("NAME=value"
// entries) is given to the program on top of this process's environment.
std::optional<int> RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments,
                                     int timeoutMs, const std::vector<std::string>& environment = {});

// What became of a program that was started and waited for a while.
struct ProgramOutcome {
    enum Kind { NotStarted, Exited, StillRunning } kind = NotStarted;
    int exitCode = 0; // Exited: the exit status (a program ended by a signal counts as 128 + it)
};

// Starts `program` (looked up in PATH when it holds no "/") and waits up to `waitMs`
// for it to end. One still running then goes on on its own and is reaped when it ends.
ProgramOutcome StartProgramAndWait(const std::string& program, const std::vector<std::string>& arguments, int waitMs);

// Gives the owner of the file permission to run it.
bool MakeExecutable(const std::string& path);

} // namespace gb
