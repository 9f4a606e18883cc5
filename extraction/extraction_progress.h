#pragma once
// The launcher's own thread keeping the progress dialog alive while the extraction's worker runs.
#include "archive/package_extraction.h"

#include <windows.h>

// Dispatches this thread's messages (untranslated) as they arrive and sets the bar (may be null) to the
// job's count at least every few milliseconds; true once the worker thread has ended. False when the
// worker cannot be waited for: the job is then stopped and failed, and the worker may still be writing.
[[nodiscard]] bool FollowExtraction(HANDLE worker, ExtractionJob& job, HWND progress);

enum class ExtractionEnd {
    Whole,
    NotWhole,
    // The worker's end could not be seen: what it extracts must not be touched by this process.
    WorkerMayRun,
};

// Sets the bar (skipped without a window) to the job's total and to the entries handled so far, then follows
// the job, whose worker was started earlier, until that thread has ended (null: it was seen to end). Whole
// when every entry reached the disk whole (never after a cancel that skipped entries).
[[nodiscard]] ExtractionEnd FollowBehindProgress(HWND progressBar, HANDLE worker, ExtractionJob& job);
