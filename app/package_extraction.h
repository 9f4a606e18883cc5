#pragma once
// The whole package extracted by the worker thread while the launcher's own thread keeps the progress
// dialog alive.
#include "archive/extraction_job.h"
#include "framework/cstring.h"

#include <windows.h>

// Number of entries in the package; 0 when it cannot be opened or has none.
int CountPackageEntries(const CString& packagePath);

// Sets the bar's range to the job's total, runs the job on a worker thread and, until that thread has
// ended, keeps this thread's messages moving and the bar following the entries handled so far. A bar
// without a window is skipped; a worker that cannot be started leaves the job undone, with the reason as
// its first failure. True when every entry reached the disk whole (never after a cancel that skipped
// entries).
bool ExtractBehindProgress(HWND progressBar, ExtractionJob& job);
