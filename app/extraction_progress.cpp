#include "app/extraction_progress.h"

#include <commctrl.h>

namespace {

// Often enough for the bar to follow the count smoothly; rare enough to leave both cores to the work.
constexpr DWORD kRefreshMilliseconds = 15;

} // namespace

void FollowExtraction(HANDLE worker, const ExtractionJob& job, HWND progress)
{
    DWORD waited = WAIT_TIMEOUT;
    do {
        // Wakes for a message (Cancel works at once), for the worker's end, or to move the bar.
        waited = ::MsgWaitForMultipleObjects(1, &worker, FALSE, kRefreshMilliseconds, QS_ALLINPUT);
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&message);
        if (progress)
            ::SendMessageA(progress, PBM_SETPOS, static_cast<WPARAM>(job.processed), 0);
    } while (waited != WAIT_OBJECT_0 && waited != WAIT_FAILED);
}
