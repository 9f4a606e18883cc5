#include "app/viewer_run.h"

#include "app/launch_names.h"
#include "app/launch_steps.h"
#include "framework/mbcs.h"
#include "framework/message_pump.h"
#include "framework/unique_handle.h"

#include <vector>

namespace {

// Short enough that a window is in front as soon as it shows, to the eye; long enough that a viewer that
// spends seconds loading its data has the processor to itself.
constexpr DWORD kPassIntervalMs = 20;

// Most viewers end within this once the system asked them; the rest of the session's end waits for it.
constexpr DWORD kSessionEndGraceMs = 1000;
// How long a viewer ended here may take to be gone, its files let go.
constexpr DWORD kTerminationMs = 2000;
constexpr UINT kEndedAtSessionEndCode = 1;

bool HasEnded(HANDLE process) { return ::WaitForSingleObject(process, 0) != WAIT_TIMEOUT; }

} // namespace

BOOL CALLBACK ActivateViewerWindow(HWND window, LPARAM threadId)
{
    // Only a visible window counts: the viewer's thread also owns hidden top-level helper windows (the
    // input method's, for one), and handing one of those the foreground would end the watch before
    // the viewer's own window appeared.
    if (::GetWindowThreadProcessId(window, nullptr) == static_cast<DWORD>(threadId)
        && ::IsWindowVisible(window) && ::SetForegroundWindow(window))
        return FALSE;
    return TRUE;
}

void WatchViewer(HANDLE process, DWORD primaryThreadId)
{
    if (HasEnded(process))
        return;
    while (::EnumWindows(ActivateViewerWindow, static_cast<LPARAM>(primaryThreadId)))
        if (fw::WaitDispatchingMessages(process, kPassIntervalMs) != fw::WaitEnd::Timeout)
            return;
}

void EndViewerAtSessionEnd(HANDLE process)
{
    if (fw::WaitDispatchingMessages(process, kSessionEndGraceMs) == fw::WaitEnd::Object)
        return;
    if (::TerminateProcess(process, kEndedAtSessionEndCode))
        fw::WaitDispatchingMessages(process, kTerminationMs);
}

CString ViewerPath(const CString& extractionFolder, bool useWin32Viewer)
{
    const CString folder
        = useWin32Viewer ? fw::JoinPath(extractionFolder, kWin32ViewerFolderName) : extractionFolder;
    return fw::JoinPath(folder, kViewerFileName);
}

ViewerEnd RunViewer(const CString& extractionFolder, bool useWin32Viewer, ExtractionFailure& failure,
    ActivitySlot* viewerSlot)
{
    // The entry at fault, as the package names it.
    failure.entry = useWin32Viewer ? kWin32ViewerEntryName : kViewerFileName;
    const CString viewer = ViewerPath(extractionFolder, useWin32Viewer);
    // The path is named as the program to run, and quoted as the command line's first word, so that a
    // folder name with spaces can never make the system start another program (C:\Users\John.exe).
    const CString quoted = "\"" + viewer + "\"";
    std::vector<char> commandLine(quoted.GetString(), quoted.GetString() + quoted.GetLength() + 1);

    STARTUPINFOA startup {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started {};
    if (!::CreateProcessA(viewer, commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
            nullptr, &startup, &started)) {
        FailWithLastError(failure, LaunchStep::StartViewer);
        return ViewerEnd::NotStarted;
    }
    const fw::UniqueKernelHandle process(started.hProcess);
    const ActivityLease lease(viewerSlot, process.Get());
    {
        const fw::UniqueKernelHandle primaryThread(started.hThread);
        WatchViewer(process.Get(), started.dwThreadId);
    }
    // The viewer may run for hours: a program that sends a message to every window (a settings change,
    // an installer) must not hang on the launcher's hidden ones meanwhile.
    DWORD error = ERROR_SUCCESS;
    if (fw::WaitDispatchingMessages(process.Get(), INFINITE, {}, &error) != fw::WaitEnd::Object) {
        Fail(failure, LaunchStep::WaitForViewer, ErrorSource::Win32, static_cast<long>(error));
        return ViewerEnd::MayRun;
    }
    return ViewerEnd::Ended;
}
