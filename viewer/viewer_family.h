#pragma once
// The viewer and every process it starts, watched as one: a job object of the run holds them from their
// first instruction. Where no job can be had (Windows 7 keeps a launcher that was started inside a job,
// by a shell or an installer, out of a job of its own), the family is the started process alone.
#include "framework/message_pump.h"
#include "base/unique_handle.h"

#include <windows.h>

#include <vector>

using AssignToJob = BOOL(WINAPI*)(HANDLE job, HANDLE process);

enum class FamilyState {
    // The started process runs, or a copy of the viewer holds the viewer's mutex.
    Live,
    // Only processes that do not hold the viewer's mutex remain: helpers the viewer left.
    OnlyHelpers,
    Ended,
};

class ViewerFamily {
public:
    // Starts the program suspended, puts it in a job of its own unless `assign` refuses, then lets it run.
    // False when it could not be started; `error` says why.
    [[nodiscard]] bool Start(const char* program, char* commandLine, const STARTUPINFOA& startup,
        DWORD& error, AssignToJob assign = ::AssignProcessToJobObject);
    // A family of one process that is not in a job of the launcher's.
    ViewerFamily(fw::UniqueKernelHandle process, DWORD processId);
    ViewerFamily() = default;

    bool InJob() const { return m_job.IsValid(); }
    HANDLE Process() const { return m_process.Get(); }
    // The process the launcher started has not ended.
    bool StartedRuns() const { return ::WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT; }
    [[nodiscard]] FamilyState State() const;
    // The processes whose windows are the viewer's.
    [[nodiscard]] std::vector<DWORD> ProcessIds() const;
    // Waits at most `timeoutMs` for a change worth a look, answering this thread's messages: the started
    // process's end while it runs, then the end of the job as a whole (it is signalled only when ended).
    // `error`, when given, receives the error of a failed wait, taken where it failed.
    fw::WaitEnd Wait(DWORD timeoutMs, DWORD* error = nullptr) const;
    // Ends every process of the family; false when the system refused.
    bool EndAll(UINT exitCode) const;

private:
    fw::UniqueKernelHandle m_process;
    DWORD m_processId = 0;
    fw::UniqueKernelHandle m_job;
};
