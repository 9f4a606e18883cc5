#include "app/package_extraction.h"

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

// No TranslateMessage and no dialog keyboard handling: the dialog answers the mouse only, so neither
// Escape nor Enter can cancel.
void DispatchPendingMessages()
{
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&message);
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

void ExtractBehindProgress(HWND progressBar, ExtractionJob& job)
{
    if (progressBar)
        ::SendMessageA(progressBar, PBM_SETRANGE32, 0, job.total);
    fw::UniqueKernelHandle worker;
    if (!StartWorker(job, worker))
        return;
    // The state is taken before the pass, so the pass that sees the worker ended still drains the
    // messages and moves the bar to its final count. The loop polls without pausing so that the bar
    // follows the count closely.
    DWORD workerState;
    do {
        workerState = ::WaitForSingleObject(worker.Get(), 0);
        DispatchPendingMessages();
        if (progressBar)
            ::SendMessageA(progressBar, PBM_SETPOS, static_cast<WPARAM>(job.processed), 0);
    } while (workerState == WAIT_TIMEOUT);
}
