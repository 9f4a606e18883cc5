#include "viewer/viewer_run.h"

#include "viewer/cleaning_up_signal.h"
#include "launch/launch_names.h"
#include "launch/launch_steps.h"
#include "base/mbcs.h"
#include "framework/message_pump.h"

#include <algorithm>
#include <optional>

namespace {

// Short enough that a window is in front as soon as it shows, to the eye; long enough that a viewer that
// spends seconds loading its data has the processor to itself.
constexpr DWORD kPassIntervalMs = 20;
// How often the family is looked at once the started process has ended and its window is in front.
constexpr DWORD kFamilyPollMs = 200;
// What the viewer left running without its mutex (a converter, a crash reporter) gets this long to end;
// what it still holds then stays with the marker for the next run. Long enough for a copy of the viewer
// started at the hand-over to take its mutex, under a slow emulator too.
constexpr DWORD kHelperGraceMs = 5000;

// Most viewers end within this once the system asked them; the rest of the session's end waits for it.
constexpr DWORD kSessionEndGraceMs = 1000;
// How long a family ended here may take to be gone, its files let go.
constexpr DWORD kTerminationMs = 2000;
constexpr UINT kEndedAtSessionEndCode = 1;

// Hands the foreground to the first visible window of the family; true once one took it.
bool BringFamilyToFront(const ViewerFamily& family)
{
    std::vector<DWORD> ids = family.ProcessIds();
    return !::EnumWindows(ActivateViewerWindow, reinterpret_cast<LPARAM>(&ids));
}

// Waits at most timeoutMs for the family to have ended, this thread's messages answered.
bool AwaitFamilyEnd(const ViewerFamily& family, DWORD timeoutMs)
{
    const ULONGLONG start = ::GetTickCount64();
    while (family.State() != FamilyState::Ended) {
        const ULONGLONG waited = ::GetTickCount64() - start;
        if (waited >= timeoutMs)
            return false;
        if (family.Wait(std::min<DWORD>(kPassIntervalMs, static_cast<DWORD>(timeoutMs - waited)))
            == fw::WaitEnd::Failed)
            return false;
    }
    return true;
}

} // namespace

BOOL CALLBACK ActivateViewerWindow(HWND window, LPARAM processIds)
{
    // Only a visible window counts: the viewer also owns hidden top-level helper windows (the input
    // method's, for one), and handing one of those the foreground would end the watch before the viewer's
    // own window appeared.
    const auto& ids = *reinterpret_cast<const std::vector<DWORD>*>(processIds);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (std::find(ids.begin(), ids.end(), owner) != ids.end() && ::IsWindowVisible(window)
        && ::SetForegroundWindow(window))
        return FALSE;
    return TRUE;
}

bool WaitForViewerFamily(const ViewerFamily& family, fw::UniqueKernelHandle* cleaningUp, DWORD& error)
{
    bool inFront = false;
    std::optional<ULONGLONG> onlyHelpersSince;
    for (;;) {
        const FamilyState state = family.State();
        if (state == FamilyState::Ended)
            return true;
        if (state == FamilyState::OnlyHelpers && !onlyHelpersSince) {
            onlyHelpersSince = ::GetTickCount64();
            if (cleaningUp)
                *cleaningUp = AnnounceCleaningUp();
        } else if (state == FamilyState::Live && onlyHelpersSince) {
            // A copy of the viewer took the mutex after all: the run is live again.
            onlyHelpersSince.reset();
            if (cleaningUp)
                cleaningUp->Reset();
        }
        if (onlyHelpersSince && ::GetTickCount64() - *onlyHelpersSince >= kHelperGraceMs)
            return true;
        if (!inFront && state == FamilyState::Live)
            inFront = BringFamilyToFront(family);
        // While the started process runs, its end is the one thing to wait for once its window is in front;
        // the viewer may run for hours, and a program that sends a message to every window (a settings
        // change, an installer) must not hang on the launcher's hidden ones meanwhile.
        const DWORD pauseMs = !inFront ? kPassIntervalMs : family.StartedRuns() ? INFINITE : kFamilyPollMs;
        if (family.Wait(pauseMs, &error) == fw::WaitEnd::Failed)
            return false;
    }
}

void EndViewerAtSessionEnd(const ViewerFamily& family)
{
    if (AwaitFamilyEnd(family, kSessionEndGraceMs))
        return;
    if (family.EndAll(kEndedAtSessionEndCode))
        AwaitFamilyEnd(family, kTerminationMs);
}

CString ViewerPath(const CString& extractionFolder, bool useWin32Viewer)
{
    const CString folder
        = useWin32Viewer ? fw::JoinPath(extractionFolder, kWin32ViewerFolderName) : extractionFolder;
    return fw::JoinPath(folder, kViewerFileName);
}

ViewerEnd RunViewer(const CString& extractionFolder, bool useWin32Viewer, ExtractionFailure& failure,
    const ViewerRunHooks& hooks)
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
    ViewerFamily family;
    DWORD error = 0;
    if (!family.Start(viewer, commandLine.data(), startup, error)) {
        Fail(failure, LaunchStep::StartViewer, ErrorSource::Win32, static_cast<long>(error));
        return ViewerEnd::NotStarted;
    }
    const ActivityLease lease(hooks.family, family);
    if (!WaitForViewerFamily(family, hooks.cleaningUp, error)) {
        Fail(failure, LaunchStep::WaitForViewer, ErrorSource::Win32, static_cast<long>(error));
        return ViewerEnd::MayRun;
    }
    return ViewerEnd::Ended;
}
