#pragma once
// Starting the extracted viewer in a job of its own, handing the foreground to the first window of its
// family, and waiting until the family has ended.
#include "launch/run_activity.h"
#include "viewer/viewer_family.h"
#include "failure/extraction_failure.h"
#include "base/cstring.h"
#include "base/unique_handle.h"

#include <windows.h>

#include <vector>

// The viewer's file: in the extraction folder, or in its "Win32" sub-folder for the 32-bit viewer.
CString ViewerPath(const CString& extractionFolder, bool useWin32Viewer);

enum class ViewerEnd {
    Ended,
    NotStarted,
    // The viewer's end could not be waited for: it may still use its files.
    MayRun,
};

// Where the run lends the viewer's family and announces that only helpers are waited for.
struct ViewerRunHooks {
    ActivitySlot<ViewerFamily>* family = nullptr;
    // Made while only helpers remain: a launcher started then waits for this one as during a clean-up.
    fw::UniqueKernelHandle* cleaningUp = nullptr;
};

// Starts the viewer without arguments, hands the foreground to its family's first window and returns when
// the family has ended, keeping this thread's windows answering all the while. A viewer that cannot be
// started returns at once. Unless the viewer ended, `failure` says why, for the log and the message alike.
ViewerEnd RunViewer(const CString& extractionFolder, bool useWin32Viewer, ExtractionFailure& failure,
    const ViewerRunHooks& hooks = {});

// The session ends while the viewer's family runs: the system asked it first and ends it anyway. What still
// runs after a short grace is ended here, every process of the job, so that its files can go; returns
// once it is gone or a bounded time has passed, this thread's messages answered meanwhile.
void EndViewerAtSessionEnd(const ViewerFamily& family);

// Window-enumeration callback; processIds points to the family's processes (a std::vector<DWORD>). Brings
// a visible top-level window of one of them to the foreground and then stops the enumeration (FALSE).
BOOL CALLBACK ActivateViewerWindow(HWND window, LPARAM processIds);

// Waits until the family has ended (a copy of the viewer keeps it live however long; helpers get a bounded
// time), handing its first window the foreground meanwhile. False when the wait failed; `error` says why.
[[nodiscard]] bool WaitForViewerFamily(
    const ViewerFamily& family, fw::UniqueKernelHandle* cleaningUp, DWORD& error);
