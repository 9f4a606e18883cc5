#pragma once
// Starting the extracted viewer, handing it the foreground once it has a window, and waiting for its end.
#include "app/run_activity.h"
#include "failure/extraction_failure.h"
#include "framework/cstring.h"

#include <windows.h>

// The viewer's file: in the extraction folder, or in its "Win32" sub-folder for the 32-bit viewer.
CString ViewerPath(const CString& extractionFolder, bool useWin32Viewer);

enum class ViewerEnd {
    Ended,
    NotStarted,
    // The viewer's end could not be waited for: it may still use its files.
    MayRun,
};

// Starts the viewer without arguments, hands it the foreground as soon as it has a window and returns when
// it has ended, keeping this thread's windows answering all the while. A viewer that cannot be started
// returns at once. Unless the viewer ended, `failure` says why, for the log and the message alike. The
// viewer's process is lent to `viewer` (may be null) while it runs.
ViewerEnd RunViewer(const CString& extractionFolder, bool useWin32Viewer, ExtractionFailure& failure,
    ActivitySlot* viewer = nullptr);

// The session ends while the viewer runs: the system asked it first and ends it anyway. A viewer still
// running after a short grace is ended here, as the launcher's child, so that its files can go; returns
// once it is gone or a bounded time has passed, this thread's messages answered meanwhile.
void EndViewerAtSessionEnd(HANDLE process);

// Window-enumeration callback; threadId is the viewer's primary thread. Brings a visible top-level window
// of that thread to the foreground and then stops the enumeration (FALSE); TRUE goes on.
BOOL CALLBACK ActivateViewerWindow(HWND window, LPARAM threadId);

// Looks every few tens of milliseconds until a window of the viewer's primary thread took the foreground
// or the viewer ended (which it checks first); keeps this thread's messages moving meanwhile.
void WatchViewer(HANDLE process, DWORD primaryThreadId);
