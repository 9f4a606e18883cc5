#pragma once
// The launcher's wait for the extraction worker: keeps the progress dialog answering and its bar
// following the job's count until the worker has ended.
#include "archive/extraction_job.h"

#include <windows.h>

// Dispatches this thread's messages (untranslated) as they arrive and sets the bar (may be null) to the
// job's count at least every few milliseconds; returns once the worker thread has ended.
void FollowExtraction(HANDLE worker, const ExtractionJob& job, HWND progress);
