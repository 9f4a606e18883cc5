#include "viewer/viewer_family.h"

#include "launch/launch_names.h"

#include <utility>

namespace {

// A job's answer about its processes, grown once when more joined than the first guess holds.
constexpr DWORD kProcessIdsGuess = 16;

bool ViewerMutexExists()
{
    // Opened only to ask, and closed at once: a handle kept here would keep the mutex alive.
    return fw::UniqueKernelHandle(::OpenMutexA(SYNCHRONIZE, FALSE, kViewerMutexName)).IsValid();
}

} // namespace

ViewerFamily::ViewerFamily(fw::UniqueKernelHandle process, DWORD processId)
    : m_process(std::move(process))
    , m_processId(processId)
{
}

bool ViewerFamily::Start(
    const char* program, char* commandLine, const STARTUPINFOA& startup, DWORD& error, AssignToJob assign)
{
    // A job without limits: no process of it may break away, and closing the launcher's handle (its end,
    // from the Task Manager too) leaves the viewer running.
    fw::UniqueKernelHandle job(::CreateJobObjectA(nullptr, nullptr));
    STARTUPINFOA startupCopy = startup;
    PROCESS_INFORMATION started {};
    if (!::CreateProcessA(program, commandLine, nullptr, nullptr, FALSE,
            NORMAL_PRIORITY_CLASS | CREATE_SUSPENDED, nullptr, nullptr, &startupCopy, &started)) {
        error = ::GetLastError();
        return false;
    }
    m_process.Reset(started.hProcess);
    m_processId = started.dwProcessId;
    const fw::UniqueKernelHandle primaryThread(started.hThread);
    // Suspended, it has started nothing yet: whatever it starts is born in the job.
    if (job && assign(job.Get(), m_process.Get()))
        m_job = std::move(job);
    if (::ResumeThread(primaryThread.Get()) == static_cast<DWORD>(-1)) {
        error = ::GetLastError();
        ::TerminateProcess(m_process.Get(), error);
        m_process.Reset();
        return false;
    }
    return true;
}

FamilyState ViewerFamily::State() const
{
    if (StartedRuns())
        return FamilyState::Live;
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting {};
    if (!m_job
        || !::QueryInformationJobObject(
            m_job.Get(), JobObjectBasicAccountingInformation, &accounting, sizeof(accounting), nullptr)
        || accounting.ActiveProcesses == 0)
        return FamilyState::Ended;
    // Any copy of the viewer holds its mutex, however it was started.
    return ViewerMutexExists() ? FamilyState::Live : FamilyState::OnlyHelpers;
}

std::vector<DWORD> ViewerFamily::ProcessIds() const
{
    if (!m_job)
        return { m_processId };
    DWORD capacity = kProcessIdsGuess;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Two counts, then the ids: two ULONG_PTRs hold the counts in either build.
        std::vector<ULONG_PTR> buffer(2 + capacity);
        auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(buffer.data());
        const BOOL answered = ::QueryInformationJobObject(m_job.Get(), JobObjectBasicProcessIdList, list,
            static_cast<DWORD>(buffer.size() * sizeof(ULONG_PTR)), nullptr);
        if (answered || ::GetLastError() != ERROR_MORE_DATA) {
            std::vector<DWORD> ids;
            for (DWORD i = 0; answered && i < list->NumberOfProcessIdsInList; ++i)
                ids.push_back(static_cast<DWORD>(list->ProcessIdList[i]));
            return ids;
        }
        capacity = list->NumberOfAssignedProcesses + kProcessIdsGuess;
    }
    return {};
}

fw::WaitEnd ViewerFamily::Wait(DWORD timeoutMs, DWORD* error) const
{
    return fw::WaitDispatchingMessages(
        StartedRuns() || !m_job ? m_process.Get() : m_job.Get(), timeoutMs, {}, error);
}

bool ViewerFamily::EndAll(UINT exitCode) const
{
    return m_job ? ::TerminateJobObject(m_job.Get(), exitCode)
                 : ::TerminateProcess(m_process.Get(), exitCode);
}
