/*
 * Suspends chosen threads of another process and resumes them when the object goes. Each
 * constructor only supplies a test on a thread's id or handle; a shared walk over a snapshot of
 * threads opens those of the process, and the ones that pass and could be suspended are kept as
 * open handles. The same walk, stopped at its first match, finds a named thread to wait for. A
 * thread started after the snapshot is not seen.
 */
#include "held_threads.h"

#include "last_error.h"

#include "base/system_library.h"

#include <tlhelp32.h>

#include <stdexcept>

namespace uidriver {
namespace {

// Looked up, as the program under test looks up its counterpart: empty where the system names no thread.
std::wstring DescriptionOf(HANDLE thread)
{
    using GetThreadDescriptionFunction = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    const auto getThreadDescription = fw::GetProcAddressAs<GetThreadDescriptionFunction>(
        ::GetModuleHandleA("kernel32"), "GetThreadDescription");
    PWSTR text = nullptr;
    if (!getThreadDescription || FAILED(getThreadDescription(thread, &text)) || !text)
        return {};
    const std::wstring description(text);
    ::LocalFree(text);
    return description;
}

// Opens each thread of the process with access, and hands it to keep (with its id) until keep says it is
// done; what keep does not take is closed.
void ForEachThread(DWORD processId, DWORD access,
    const std::function<bool(DWORD threadId, fw::UniqueKernelHandle& thread)>& keep)
{
    // A thread snapshot covers the whole system whatever process id it is given, hence the owner
    // check in the loop.
    const fw::UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot)
        throw std::runtime_error("CreateToolhelp32Snapshot: " + LastErrorText());
    THREADENTRY32 entry {};
    // Thread32First fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Thread32First(snapshot.Get(), &entry); more;
         more = ::Thread32Next(snapshot.Get(), &entry)) {
        if (entry.th32OwnerProcessID != processId)
            continue;
        fw::UniqueKernelHandle thread(::OpenThread(access, FALSE, entry.th32ThreadID));
        // A thread that cannot be opened, perhaps because it has ended since the snapshot, is
        // passed over.
        if (thread && keep(entry.th32ThreadID, thread))
            return;
    }
}

} // namespace

HeldThreads::HeldThreads(DWORD processId, DWORD runningThreadId)
{
    HoldEach(processId, [runningThreadId](DWORD threadId, HANDLE) { return threadId != runningThreadId; });
}

HeldThreads::HeldThreads(DWORD processId, const std::wstring& description)
{
    HoldEach(
        processId, [&description](DWORD, HANDLE thread) { return DescriptionOf(thread) == description; });
}

HeldThreads::HeldThreads(DWORD processId, Only thread)
{
    HoldEach(processId, [thread](DWORD threadId, HANDLE) { return threadId == thread.threadId; });
}

HeldThreads::~HeldThreads()
{
    // Suspensions are counted, so one resume for each handle undoes exactly the one made here.
    for (const fw::UniqueKernelHandle& thread : held_)
        ::ResumeThread(thread.Get());
}

void HeldThreads::HoldEach(DWORD processId, const std::function<bool(DWORD threadId, HANDLE thread)>& picks)
{
    ForEachThread(processId, THREAD_SUSPEND_RESUME | THREAD_QUERY_LIMITED_INFORMATION,
        [&](DWORD threadId, fw::UniqueKernelHandle& thread) {
            // Only threads really suspended are kept, so Count and the later resumes agree with
            // what was done.
            if (picks(threadId, thread.Get()) && ::SuspendThread(thread.Get()) != static_cast<DWORD>(-1))
                held_.push_back(std::move(thread));
            // Never done early: every thread of the process must be offered to picks.
            return false;
        });
}

fw::UniqueKernelHandle OpenNamedThread(DWORD processId, const std::wstring& description)
{
    fw::UniqueKernelHandle found;
    ForEachThread(processId, SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION,
        [&](DWORD, fw::UniqueKernelHandle& thread) {
            if (DescriptionOf(thread.Get()) != description)
                return false;
            found = std::move(thread);
            return true;
        });
    return found;
}

} // namespace uidriver
