#pragma once
// Calls into native code of other makers (picture plug-ins) that may crash or never
// return. A guarded call that crashes (a bad memory access, an abort, an illegal
// instruction) or runs longer than its time limit is ended where it stands, and the
// program goes on; the code that failed is not to be called again.
//
// Ending a call this way skips whatever the failed code would still have done, so its
// own state is lost: the caller drops that code for the rest of the run.
#include <functional>

namespace gb {

enum class CallEnd { Returned, Crashed, Hung };

// Runs `call` on this thread under the guard. Guarded calls may run on several threads
// at once; a guarded call inside a guarded call is guarded by the inner one.
CallEnd RunGuarded(const std::function<void()>& call, int timeoutMs);

} // namespace gb
