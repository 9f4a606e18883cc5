/*
 * Runs the folder's deletion on a worker that the constructor starts, and lets Wait turn the
 * outcome into success or a failure report, reading m_deleted and m_deletion only once the
 * deletion has been waited for or run in place.
 */
#include "runfolder/run_clean_up.h"

#include "launch/launch_steps.h"

#include <utility>

RunFolderCleanUp::RunFolderCleanUp(RunFolder& folder, int threads)
    : m_folder(folder)
    , m_deletion(threads)
    , m_worker(ThreadProc, this, L"OFViewOpen clean-up")
{
}

DWORD WINAPI RunFolderCleanUp::ThreadProc(LPVOID parameter)
{
    auto& cleanUp = *static_cast<RunFolderCleanUp*>(parameter);
    try {
        // An exception leaves m_deleted false, so Wait reports a failure.
        cleanUp.m_deleted = cleanUp.m_folder.Delete(cleanUp.m_deletion);
    } catch (...) {
        // What stays is reclaimed by the next run.
    }
    return 0;
}

bool RunFolderCleanUp::Wait(ExtractionFailure& failure)
{
    // Without a thread the deletion runs here, once.
    if (m_worker.Started())
        m_worker.Wait();
    else if (!std::exchange(m_ranHere, true))
        ThreadProc(this);
    if (m_deleted)
        return true;
    failure.path = m_deletion.FirstKept();
    return Fail(failure, LaunchStep::DeleteExtractionFolder, ErrorSource::Win32,
        static_cast<long>(m_deletion.FirstKeptError()));
}
