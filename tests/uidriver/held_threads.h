#pragma once
// Holds still threads of another process for as long as the object lives: every one but its
// user-interface thread, so that the work behind a dialog stands while the test acts on the dialog however
// fast the machine, the one thread the program named, so that only that work stands, or one given thread,
// so that what it would do next waits for the test's look.
#include "base/unique_handle.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace uidriver {

// Both ways throw std::runtime_error when the threads cannot be listed.
class HeldThreads {
public:
    // Every thread of the process but runningThreadId.
    HeldThreads(DWORD processId, DWORD runningThreadId);
    // Only the threads of the process named description (SetThreadDescription): none where no thread
    // has that name yet, or the system names none.
    HeldThreads(DWORD processId, const std::wstring& description);
    // Only the thread threadId of the process.
    struct Only {
        DWORD threadId;
    };
    HeldThreads(DWORD processId, Only thread);
    ~HeldThreads();
    HeldThreads(const HeldThreads&) = delete;
    HeldThreads& operator=(const HeldThreads&) = delete;

    // How many threads stand.
    std::size_t Count() const { return held_.size(); }

private:
    // Holds each thread of the process that picks (given its id and a handle that may query it) chooses.
    void HoldEach(DWORD processId, const std::function<bool(DWORD threadId, HANDLE thread)>& picks);

    std::vector<fw::UniqueKernelHandle> held_;
};

// A handle that can wait for the first thread of the process named description; null when none has that
// name (yet). Throws std::runtime_error when the threads cannot be listed.
fw::UniqueKernelHandle OpenNamedThread(DWORD processId, const std::wstring& description);

} // namespace uidriver
