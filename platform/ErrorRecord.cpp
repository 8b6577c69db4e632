/*
 * Fills the program's shared error record, also noting errno at raise time.
 */
#include "ErrorRecord.h"

#include "ProgramState.h"

#include <cerrno>

namespace gb {

void ErrorRecord::Raise(long number, std::string description, std::string source) {
    Number = number;
    Description = std::move(description);
    Source = std::move(source);
    // errno is read here, so call Raise before anything else changes it.
    LastDllError = errno;
}

ErrorRecord& Err() { return ProgramPart<ErrorRecord>(); }

} // namespace gb
