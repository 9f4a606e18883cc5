#include "app/viewer_watch.h"

namespace {

// Short enough that a window is in front as soon as it shows, to the eye; long enough that a viewer that
// spends seconds loading its data has the processor to itself.
constexpr DWORD kPassIntervalMs = 20;

bool HasEnded(HANDLE process)
{
    return ::WaitForSingleObject(process, 0) != WAIT_TIMEOUT;
}

// Waits for the viewer's end, a message, or the end of the interval, whichever comes first. Messages that
// are already queued count: they are taken one per pass.
bool EndsWithinInterval(HANDLE process)
{
    const DWORD waited
        = ::MsgWaitForMultipleObjectsEx(1, &process, kPassIntervalMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    return waited != WAIT_TIMEOUT && waited != WAIT_OBJECT_0 + 1;
}

} // namespace

BOOL CALLBACK ActivateViewerWindow(HWND window, LPARAM threadId)
{
    // Only a visible window counts: the viewer's thread also owns hidden top-level helper windows (the
    // input method's, for one), and handing one of those the foreground would end the watch before
    // the viewer's own window appeared.
    if (::GetWindowThreadProcessId(window, nullptr) == static_cast<DWORD>(threadId) &&
        ::IsWindowVisible(window) && ::SetForegroundWindow(window))
        return FALSE;
    return TRUE;
}

void PumpOneMessage()
{
    MSG message;
    if (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

void WatchViewer(HANDLE process, DWORD primaryThreadId)
{
    if (HasEnded(process))
        return;
    while (::EnumWindows(ActivateViewerWindow, static_cast<LPARAM>(primaryThreadId))) {
        PumpOneMessage();
        if (EndsWithinInterval(process))
            return;
    }
}
