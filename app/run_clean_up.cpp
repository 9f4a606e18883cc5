#include "app/run_clean_up.h"

#include "app/launch_steps.h"
#include "archive/package_extraction.h"

#include <utility>

RunFolderCleanUp::RunFolderCleanUp(const CString& folder, RunMarker& marker)
    : m_folder(folder)
    , m_marker(marker)
    // The files go on as many threads as the extraction wrote them with.
    , m_deletion(ExtractionThreadCount())
    , m_worker(ThreadProc, this, L"OFViewOpen clean-up")
{
}

DWORD WINAPI RunFolderCleanUp::ThreadProc(LPVOID parameter)
{
    auto& cleanUp = *static_cast<RunFolderCleanUp*>(parameter);
    try {
        cleanUp.m_deleted = DeleteRunFolder(cleanUp.m_deletion, cleanUp.m_folder, &cleanUp.m_marker);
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
