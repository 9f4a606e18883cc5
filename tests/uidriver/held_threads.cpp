/*
 * Suspends the threads of a process found in one snapshot and keeps a handle to each thread it
 * stopped, so that the destructor resumes just those.
 */
#include "held_threads.h"

#include "last_error.h"

#include <tlhelp32.h>

#include <stdexcept>

namespace uidriver {

HeldThreads::HeldThreads(DWORD processId, DWORD runningThreadId)
{
    // A thread snapshot covers the whole system whatever process id is passed, hence the owner
    // test in the loop.
    const fw::UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot)
        throw std::runtime_error("CreateToolhelp32Snapshot: " + LastErrorText());
    THREADENTRY32 entry {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Thread32First(snapshot.Get(), &entry); more;
         more = ::Thread32Next(snapshot.Get(), &entry)) {
        if (entry.th32OwnerProcessID != processId || entry.th32ThreadID == runningThreadId)
            continue;
        fw::UniqueKernelHandle thread(::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID));
        // A thread that cannot be opened or suspended is passed over and not counted.
        if (thread && ::SuspendThread(thread.Get()) != static_cast<DWORD>(-1))
            held_.push_back(std::move(thread));
    }
}

HeldThreads::~HeldThreads()
{
    // Lowers each suspend count by one, so a thread that was already suspended before stays so.
    for (const fw::UniqueKernelHandle& thread : held_)
        ::ResumeThread(thread.Get());
}

} // namespace uidriver
