#pragma once
// The program's string table: every text shown to the user that has a resource id.
#include <initializer_list>
#include <string>

namespace gb {

// The UTF-8 text of resource string `id`; empty for an id the table does not hold.
std::string LoadResString(int id);
// The same with "%1", "%2" ... replaced by the arguments in order.
std::string LoadResString(int id, std::initializer_list<std::string> args);

// Why a file could not be written (or, with `reading`, read), for the user: the text of
// the system's error number.
std::string FileErrorText(int error, bool reading = false);

} // namespace gb
