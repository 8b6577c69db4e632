#pragma once
// The program's temporary files ("~GB1A2B.TMP" and the like, made by CreateTempFile)
// outlive a process that is killed. Each process therefore lists the temporary files
// it makes in a small list of its own in the runtime folder, which it holds locked
// while it runs. A list that nobody holds belongs to a process that is gone: the files
// it names are stale and are removed at the next start.
#include <string>

namespace gb {

// Adds a temporary file this process made to its list.
void RecordTemporaryFile(const std::string& path);

// Removes the temporary files of processes that are gone: for every list in the
// runtime folder that no running process holds, each file it names that still exists
// as a regular file of this user with a temporary file's name, then the list itself.
// Files of running processes are never touched. Returns how many files were removed.
int CleanStaleTemporaryFiles();

} // namespace gb
