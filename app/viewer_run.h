#pragma once
// Starting the extracted viewer, handing it the foreground once it has a window, and waiting for its end.
#include "app/failure_log.h"
#include "framework/cstring.h"

#include <windows.h>

#include <optional>

// The viewer's file: in the extraction folder, or in its "Win32" sub-folder for the 32-bit viewer.
CString ViewerPath(const CString& extractionFolder, bool useWin32Viewer);

struct ViewerRun {
    // Empty when the viewer was started and has ended; else the step that failed, for the log and the
    // message alike.
    std::optional<RunFailure> failure;
    // False when the viewer's end could not be waited for: it may still use its files.
    bool ended = true;
};

// Starts the viewer without arguments, hands it the foreground as soon as it has a window and returns when
// it has ended, keeping this thread's windows answering all the while. A viewer that cannot be started
// returns at once.
ViewerRun RunViewer(const CString& extractionFolder, bool useWin32Viewer);

// Window-enumeration callback; threadId is the viewer's primary thread. Brings a visible top-level window
// of that thread to the foreground and then stops the enumeration (FALSE); TRUE goes on.
BOOL CALLBACK ActivateViewerWindow(HWND window, LPARAM threadId);

// Takes at most one message off this thread's queue, translates and dispatches it.
void PumpOneMessage();

// Looks every few tens of milliseconds (at once for a message or the viewer's end) until a window of the
// viewer's primary thread took the foreground or the viewer ended; keeps this thread's messages moving
// meanwhile, one per pass.
void WatchViewer(HANDLE process, DWORD primaryThreadId);
