#include "extraction/extraction_progress.h"

#include "engine/extraction_steps.h"
#include "framework/worker.h"

#include <commctrl.h>

namespace {

// Often enough for the bar to follow the count smoothly; rare enough to leave both cores to the work.
constexpr DWORD kRefreshMilliseconds = 15;

} // namespace

bool FollowExtraction(HANDLE worker, ExtractionJob& job, HWND progress)
{
    // Wakes for a message (Cancel works at once), for the worker's end, or to move the bar.
    const auto moveBar = [&job, progress] {
        if (progress)
            ::SendMessageA(progress, PBM_SETPOS, static_cast<WPARAM>(job.processed), 0);
    };
    if (fw::WaitForThreadEnd(worker, INFINITE, { kRefreshMilliseconds, moveBar }) == fw::WaitEnd::Object)
        return true;
    // The worker may still write: no entry more is begun, and no one may rely on what it left.
    RecordJobFailure(job, job.total, Win32Failure(ExtractionStep::None, ::GetLastError()));
    return false;
}

ExtractionEnd FollowBehindProgress(HWND progressBar, HANDLE worker, ExtractionJob& job)
{
    if (progressBar) {
        ::SendMessageA(progressBar, PBM_SETRANGE32, 0, job.total);
        ::SendMessageA(progressBar, PBM_SETPOS, static_cast<WPARAM>(job.processed), 0);
    }
    if (worker && !FollowExtraction(worker, job, progressBar))
        return ExtractionEnd::WorkerMayRun;
    return job.failed == 0 && job.processed == job.total ? ExtractionEnd::Whole : ExtractionEnd::NotWhole;
}
