#include "app/viewer_watch.h"

namespace {

bool HasEnded(HANDLE process)
{
    return ::WaitForSingleObject(process, 0) != WAIT_TIMEOUT;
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
        if (HasEnded(process))
            return;
    }
}
