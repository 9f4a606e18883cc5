#include "app/run_clean_up.h"

#include "app/folder_tree.h"
#include "app/package_extraction.h"
#include "framework/message_pump.h"
#include "framework/unique_handle.h"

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

CleanUpResult CleanUpRunFolder(const CString& folder, RunMarker& marker)
{
    // The files go on as many threads as the extraction wrote them with.
    CleanUpWork work { folder, marker, FolderDeletion(ExtractionThreadCount()) };
    const fw::UniqueKernelHandle worker(::CreateThread(nullptr, 0, CleanUpThreadProc, &work, 0, nullptr));
    if (!worker)
        CleanUpThreadProc(&work);
    // The work lives on this stack: without the messages, the wait must still see the thread end.
    else if (fw::WaitDispatchingMessages(worker.Get(), INFINITE) != fw::WaitEnd::Object)
        ::WaitForSingleObject(worker.Get(), INFINITE);
    return { work.deleted, work.deletion.FirstKept(), work.deletion.FirstKeptError() };
}
