#pragma once
// The one way the launcher's loops keep this thread's messages moving while they wait for something else.
#include <windows.h>

#include <climits>
#include <functional>

namespace fw {

inline constexpr int kAllQueuedMessages = INT_MAX;

// Takes up to `limit` messages off this thread's queue, any window, and dispatches them, translating key
// messages first when asked. The number taken.
int DispatchQueuedMessages(int limit, bool translate);

enum class WaitEnd { Object, Message, Timeout, Failed };

// Waits at most `timeoutMs` for `object` to be signalled or for a message in this thread's queue;
// messages already queued but not yet taken count as well. Failed: `error` (may be null) has the system's
// reason, taken at the wait.
WaitEnd WaitForObjectOrMessage(HANDLE object, DWORD timeoutMs, DWORD* error = nullptr);

// What a wait that answers messages also does at least every intervalMs (a progress bar following a
// count, say); without a call, nothing.
struct WaitTick {
    DWORD intervalMs = INFINITE;
    std::function<void()> call;
};

// Waits at most `timeoutMs` (INFINITE: without a limit) for `object`, dispatching this thread's messages
// (untranslated) as they arrive, so that its windows keep answering however long the wait. A tick comes
// after every wake, the last one included, so that what it shows is final. Object, Timeout, or Failed
// when the object cannot be waited on, with the system's reason in `error` (may be null): what the tick
// and the messages do afterwards cannot change it.
WaitEnd WaitDispatchingMessages(
    HANDLE object, DWORD timeoutMs, const WaitTick& tick = {}, DWORD* error = nullptr);

} // namespace fw
