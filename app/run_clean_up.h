#pragma once
// The end of a run: its extraction folder deleted, marker last, while the launcher's windows keep
// answering.
#include "app/run_marker.h"
#include "framework/cstring.h"

#include <windows.h>

// What the clean-up left: nothing, or the first entry that stayed and the system's error for it.
struct CleanUpResult {
    bool deleted = false;
    CString firstKept;
    DWORD error = 0;
};

// Deletes folder, the run's extraction folder, on a thread of its own (or on this one when none can be
// started) and dispatches this thread's messages until it is done. The marker goes last; the run's hold
// on it is let go once the rest has been tried.
CleanUpResult CleanUpRunFolder(const CString& folder, RunMarker& marker);
