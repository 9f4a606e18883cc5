#pragma once
// Holds still every thread of another process but one (its user-interface thread), for as long as the
// object lives: work behind a dialog stands while the test acts on the dialog, however fast the machine.
#include "framework/unique_handle.h"

#include <windows.h>

#include <vector>

namespace uidriver {

class HeldThreads {
public:
    // Throws std::runtime_error when the threads cannot be listed.
    HeldThreads(DWORD processId, DWORD runningThreadId);
    ~HeldThreads();
    HeldThreads(const HeldThreads&) = delete;
    HeldThreads& operator=(const HeldThreads&) = delete;

    // How many threads stand.
    std::size_t Count() const { return held_.size(); }

private:
    std::vector<fw::UniqueKernelHandle> held_;
};

} // namespace uidriver
