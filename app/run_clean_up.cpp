#include "app/run_clean_up.h"

#include "app/folder_tree.h"
#include "app/package_extraction.h"
#include "framework/worker.h"

namespace {

struct CleanUpWork {
    const CString& folder;
    RunMarker& marker;
    FolderDeletion deletion;
    bool deleted = false;
};

DWORD WINAPI CleanUpThreadProc(LPVOID parameter)
{
    CleanUpWork& work = *static_cast<CleanUpWork*>(parameter);
    try {
        work.deleted = DeleteRunFolder(work.deletion, work.folder, &work.marker);
    } catch (...) {
        // What stays is reclaimed by the next run.
    }
    return 0;
}

} // namespace

bool CleanUpRunFolder(const CString& folder, RunMarker& marker, ExtractionFailure& failure)
{
    // The files go on as many threads as the extraction wrote them with.
    CleanUpWork work { folder, marker, FolderDeletion(ExtractionThreadCount()) };
    fw::Worker worker(CleanUpThreadProc, &work);
    // Without a thread the deletion runs here: it ends its routine by returning.
    if (worker.Started())
        worker.Wait();
    else
        CleanUpThreadProc(&work);
    if (work.deleted)
        return true;
    failure.entry = work.deletion.FirstKept();
    return Fail(failure, ExtractionStep::DeleteExtractionFolder, ErrorSource::Win32,
        static_cast<long>(work.deletion.FirstKeptError()));
}
