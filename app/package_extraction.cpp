/*
 * Counts a package's entries and runs their extraction on a worker thread, which works on the
 * caller's job by address while the calling thread follows it and moves the bar.
 */
#include "app/package_extraction.h"

#include "app/extraction_progress.h"
#include "app/extraction_thread.h"
#include "archive/zip_io_ex.h"
#include "framework/unique_handle.h"

#include <commctrl.h>

namespace {

bool StartWorker(ExtractionJob& job, fw::UniqueKernelHandle& worker)
{
    DWORD threadId = 0;
    worker.Reset(::CreateThread(nullptr, 0, ExtractionThreadProc, &job, CREATE_SUSPENDED, &threadId));
    return worker && ::ResumeThread(worker.Get()) != static_cast<DWORD>(-1);
}

} // namespace

int CountPackageEntries(const CString& packagePath)
{
    skZipIOEx zip;
    if (!zip.Open(packagePath))
        return 0;
    const int count = zip.GetEntryCount();
    zip.Close();
    return count;
}

bool ExtractBehindProgress(HWND progressBar, ExtractionJob& job)
{
    if (progressBar)
        ::SendMessageA(progressBar, PBM_SETRANGE32, 0, job.total);
    fw::UniqueKernelHandle worker;
    if (!StartWorker(job, worker)) {
        job.firstFailure
            = { ExtractionStep::StartWorker, ErrorSource::Win32, static_cast<long>(::GetLastError()) };
        return false;
    }
    // The worker holds a bare pointer to job, so job must outlive the thread.
    FollowExtraction(worker.Get(), job, progressBar);
    // A cancel can leave failed at 0: 7 entries processed of 10 still gives false.
    return job.failed == 0 && job.processed == job.total;
}
