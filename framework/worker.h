#pragma once
// Work started on a thread of its own while this thread goes on, and waited for with this thread's
// windows answering.
#include "framework/message_pump.h"
#include "base/unique_handle.h"

#include <windows.h>

namespace fw {

// Waits at most `timeoutMs` for `thread` to end, answering this thread's messages and ticking as
// WaitDispatchingMessages does. Should that wait fail, it waits once more without them: what a thread
// works on usually lives with its caller. Failed only when neither sees the end: the thread may still run,
// and GetLastError says why.
WaitEnd WaitForThreadEnd(HANDLE thread, DWORD timeoutMs = INFINITE, const WaitTick& tick = {});

// Owns a thread that runs `routine(parameter)`; the routine catches what it throws.
class Worker {
public:
    // Nothing to run, nothing to wait for.
    Worker() = default;
    // Starts the routine on a thread of its own, named `name` where the system names threads (debuggers and
    // crash dumps show it). When none can be had, nothing runs: a routine may end its thread with
    // ExitThread, which on the caller's thread would end the caller. The caller decides what to do without
    // it (Started).
    Worker(LPTHREAD_START_ROUTINE routine, LPVOID parameter, const wchar_t* name = nullptr);
    // Waits for the thread, without messages: its routine may use what its owner is about to free.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    Worker(Worker&& other) noexcept;
    Worker& operator=(Worker&& other) noexcept;

    // False when no thread could be started; StartError then gives the system's reason.
    bool Started() const { return m_started; }
    DWORD StartError() const { return m_startError; }
    // The running thread; null once it has been seen to end, and when none was started.
    HANDLE Thread() const { return m_ended ? nullptr : m_thread.Get(); }

    // Waits for the thread as WaitForThreadEnd does; Object at once when there is none. A time-out keeps
    // the thread, to be waited for again (at the latest by the destructor). A message handler inside one
    // wait may wait again: the handle stays open until the worker goes, so the outer wait still sees the
    // same end.
    WaitEnd Wait(DWORD timeoutMs = INFINITE, const WaitTick& tick = {});

private:
    void Swap(Worker& other) noexcept;

    UniqueKernelHandle m_thread;
    bool m_started = false;
    // Set once a wait has seen the thread end.
    bool m_ended = false;
    DWORD m_startError = ERROR_SUCCESS;
};

} // namespace fw
