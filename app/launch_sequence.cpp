#include "app/launch_sequence.h"

#include "viewer/cleaning_up_signal.h"
#include "app/cmndline_info.h"
#include "extraction/environment_check.h"
#include "app/extraction_destination.h"
#include "extraction/extraction_progress.h"
#include "launch/failure_log.h"
#include "launch/launch_names.h"
#include "launch/launch_paths.h"
#include "launch/launch_steps.h"
#include "runfolder/leftover_reclaim.h"
#include "runfolder/private_folder_access.h"
#include "runfolder/run_clean_up.h"
#include "viewer/viewer_run.h"
#include "viewer/viewer_start_message.h"
#include "archive/package_extraction.h"
#include "framework/common_controls.h"
#include "base/mbcs.h"
#include "framework/message_pump.h"
#include "base/resources.h"
#include "base/system_library.h"
#include "base/unique_handle.h"
#include "framework/winapp.h"
#include "res/resource.h"

#include <package_password.h>

#include <windows.h>
#include <shlwapi.h>

#include <optional>
#include <utility>

namespace {

// The entries in hand when the session ends stop at their next block; a write the disk holds up longer
// leaves the folder to the next run.
constexpr DWORD kExtractionEndMs = 3000;

// Loading the common controls takes about 45 ms under Wine: it waits until a window needs them.
void LoadCommonControls()
{
    INITCOMMONCONTROLSEX controls {};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    fw::InitCommonControlsEx(&controls);
}

} // namespace

void LaunchSequence::Run()
{
    if (!EnsureNoViewerRuns() || !EnsureNoOtherLauncherRuns() || !LocatePackage())
        return;
    // A first context can take as long as the rest of the preparation: it is made beside it.
    m_openGLProbe.emplace();
    ChooseViewer();
    if (!ProposeExtractionFolder())
        return;
    // The extraction starts before anything the run does not need for it: the deletion of what ended runs
    // left, the session's watch and the common controls come after (the watch before a folder chooser).
    const bool prepared = ConfirmExtractionFolder() && PrepareExtractionFolder();
    WatchSessionEnd();
    m_reclaim = ReclaimLeftovers(m_temporaryFolder);
    if (prepared && ExtractAndLaunch())
        CleanUp();
    // What ended runs left is gone before this run ends; the process's end would stop the deletion.
    m_reclaim.Wait();
}

void LaunchSequence::WatchSessionEnd()
{
    if (!m_sessionEnd)
        m_sessionEnd.emplace([this] { EndSession(); });
}

void LaunchSequence::CleanUp()
{
    if (!m_cleanUp) {
        // From here on the run only deletes what it made: a launcher started now waits for it to end.
        m_cleaningUp = AnnounceCleaningUp();
        // The folder was made by this run and holds nothing but what it extracted: whatever the way the
        // run ends, nothing of it is left behind. What stays is deleted by the next run.
        // The files go on as many threads as the extraction wrote them with.
        m_cleanUp.emplace(*m_runFolder, ExtractionThreadCount());
    }
    ExtractionFailure failure;
    if (!m_cleanUp->Wait(failure) && !std::exchange(m_cleanUpReported, true))
        WriteFailureLog(failure);
}

void LaunchSequence::EndSession()
{
    // Before the folder exists there is nothing to delete, and nothing will be made; a folder a worker or
    // the viewer may still use is left to the next run.
    if (!m_runFolder || m_runFolder->LeftToNextRun())
        return;
    // No entry more is begun, and neither the check nor the extraction leads to the viewer any more.
    ::InterlockedExchange(&m_progress.m_bCancel, 1);
    // What writes into the folder stops first.
    if (m_extraction && !m_extraction->WaitForEnd(kExtractionEndMs))
        return;
    if (const ViewerFamily* viewer = m_viewer.Get()) {
        EndViewerAtSessionEnd(*viewer);
        // As after any run that reached its viewer; the clean-up writes a new one if something stays.
        RemoveFailureLog();
    }
    CleanUp();
}

bool LaunchSequence::EnsureNoViewerRuns()
{
    // The viewer owns this mutex while it runs; opening it is only a question, never a claim.
    const fw::UniqueKernelHandle mutex(::OpenMutexA(MUTEX_ALL_ACCESS, FALSE, kViewerMutexName));
    if (!mutex)
        return true;
    ReportAlreadyRunning(LaunchStep::CheckRunningViewer);
    return false;
}

bool LaunchSequence::EnsureNoOtherLauncherRuns()
{
    // Two launches at once would extract the same package twice and start a viewer that refuses to run;
    // the second one ends before it makes anything. The first owns the mutex until its process ends.
    m_launcherMutex.Reset(::CreateMutexA(nullptr, TRUE, kLauncherMutexName));
    const DWORD error = ::GetLastError();
    if (m_launcherMutex && error != ERROR_ALREADY_EXISTS)
        return true;
    if (m_launcherMutex && WaitForLauncherCleaningUp())
        return true;
    ReportAlreadyRunning(LaunchStep::CheckRunningLauncher);
    return false;
}

bool LaunchSequence::WaitForLauncherCleaningUp()
{
    // Deleting tens of thousands of files takes seconds; a launcher that takes longer is refused as running.
    constexpr DWORD kCleanUpWaitMs = 60000;
    const fw::UniqueKernelHandle cleaningUp(::OpenEventA(SYNCHRONIZE, FALSE, kCleaningUpEventName));
    if (!cleaningUp)
        return false;
    return fw::WaitDispatchingMessages(m_launcherMutex.Get(), kCleanUpWaitMs) == fw::WaitEnd::Object;
}

void LaunchSequence::ReportAlreadyRunning(FailureStep step)
{
    WriteFailureLog({ step });
    // This text always comes from the executable itself, not from a satellite resource module.
    AfxMessageBox(LoadResourceString(AfxGetInstanceHandle(), IDS_ALREADY_RUNNING), MB_OK | MB_ICONSTOP);
}

void LaunchSequence::ReportFailure(UINT message, const ExtractionFailure& failure)
{
    WriteFailureLog(failure);
    AfxMessageBox(message);
}

void LaunchSequence::ReportViewerNotStarted(const ExtractionFailure& failure)
{
    WriteFailureLog(failure);
    AfxMessageBox(ViewerStartFailedMessage(static_cast<DWORD>(failure.code), failure.entry));
}

bool LaunchSequence::LocatePackage()
{
    DWORD error = ERROR_SUCCESS;
    const std::optional<CString> folder = GetModuleFolder(error);
    if (!folder) {
        // No narrow call can reach the launcher's folder: a package beside it would be called missing.
        ReportFailure(IDS_EXTRACTION_FAILED, Win32Failure(LaunchStep::FindLauncherFolder, error));
        return false;
    }
    // An empty folder would make the package's name relative: the current folder may hold another one.
    if (folder->IsEmpty()) {
        ReportFailure(IDS_PACKAGE_MISSING, { LaunchStep::FindLauncherFolder });
        return false;
    }
    m_packagePath = fw::JoinPath(*folder, kPackageFileName);
    if (!::PathFileExistsA(m_packagePath) || ::PathIsDirectoryA(m_packagePath)) {
        ReportFailure(IDS_PACKAGE_MISSING, { LaunchStep::FindPackage });
        return false;
    }
    if (!GetPackageSize(m_packagePath, m_packageSize) || m_packageSize == 0) {
        ReportFailure(IDS_PACKAGE_INVALID, { LaunchStep::MeasurePackage });
        return false;
    }
    return true;
}

void LaunchSequence::ChooseViewer()
{
    COFViewOpenCmndLineInfo commandLine;
    m_app.ParseCommandLine(commandLine);
    // 32-bit Windows can only run the 32-bit viewer; 64-bit Windows runs it when asked to.
    m_useWin32Viewer = fw::IsRunningOnWow64() ? commandLine.m_bWin32 : true;
}

bool LaunchSequence::ProposeExtractionFolder()
{
    wchar_t temporary[MAX_PATH];
    const DWORD length = ::GetTempPathW(MAX_PATH, temporary);
    // The reason as the call that failed gave it: a path the buffer cannot hold, or one no narrow call can
    // name.
    const DWORD error = length == 0 ? ::GetLastError() : length >= MAX_PATH ? ERROR_INSUFFICIENT_BUFFER : 0;
    const std::optional<CString> spelling
        = error != 0 ? std::nullopt : fw::AnsiPath(std::wstring(temporary, length));
    if (!spelling) {
        // Without a temporary folder the narrow calls can name there is nowhere to extract the package to.
        ReportFailure(IDS_EXTRACTION_FAILED,
            Win32Failure(LaunchStep::FindTemporaryFolder, error != 0 ? error : ERROR_NO_UNICODE_TRANSLATION));
        return false;
    }
    m_temporaryFolder = *spelling;
    m_proposedFolder = fw::JoinPath(m_temporaryFolder, kExtractionFolderName);
    return true;
}

bool LaunchSequence::ConfirmExtractionFolder()
{
    const std::uint64_t required = 2 * m_packageSize;
    if (HasRoomForExtraction(m_temporaryFolder, required))
        return true;
    // A session that ends while the chooser is open leaves the run nothing to make.
    WatchSessionEnd();
    LoadCommonControls();
    CString chosen;
    if (!AskForExtractionFolder(m_proposedFolder, required, chosen))
        return false;
    // Remembered before anything is extracted there, so that a later run finds what a crash left.
    RememberChosenFolder(chosen);
    // The chosen folder may hold files of the user's: the extraction gets a folder of its own in it.
    m_proposedFolder = fw::JoinPath(chosen, kChosenExtractionFolderName);
    return true;
}

bool LaunchSequence::PrepareExtractionFolder()
{
    if (m_sessionEnd && m_sessionEnd->Ended())
        return false;
    // Others must not read or plant files in it: without its access list nothing is extracted.
    PrivateFolderAccess access;
    if (!access.Attributes()) {
        ReportFailure(IDS_EXTRACTION_FAILED, Win32Failure(LaunchStep::MakeAccessList, access.Error()));
        return false;
    }
    DWORD error = ERROR_SUCCESS;
    m_runFolder = RunFolder::Make(m_proposedFolder, access.Attributes(), error);
    if (!m_runFolder) {
        ReportFailure(IDS_EXTRACTION_FAILED, Win32Failure(LaunchStep::MakeExtractionFolder, error));
        return false;
    }
    // The whole directory is checked before anything is written; meanwhile this thread makes the progress
    // dialog and runs the checks, and the extraction follows the walk without waiting for them.
    m_extraction.emplace(
        m_packagePath, m_runFolder->Destination(), m_useWin32Viewer, &m_progress.m_bCancel, kPackagePassword);
    return true;
}

bool LaunchSequence::ExtractAndLaunch()
{
    // Hidden until the check has passed; its window is the application's main window from now on.
    m_app.m_pMainWnd = &m_progress;
    LoadCommonControls();
    m_progress.Create(IDD_OFVIEWOPEN_DIALOG);
    const auto profilePath = [this] { return m_extraction->ProfilePath(); };
    if (!PassesEnvironmentCheck(m_useWin32Viewer, profilePath, &m_progress, *m_openGLProbe))
        return StopExtraction();
    m_progress.ShowWindow(SW_SHOW);

    // The bar starts where the extraction already is; Cancel works from here on.
    const ExtractionEnd extraction = m_extraction->FollowBehindProgress(m_progress.m_progress.m_hWnd);
    const ExtractionFailure failure = m_extraction->Failure();
    // The viewer never runs on a partial or damaged tree, and the folder is never deleted under a worker
    // that may still write into it: the process's end stops the worker, and the next run reclaims it.
    if (extraction == ExtractionEnd::WorkerMayRun) {
        m_runFolder->LeaveToNextRun();
        ReportFailure(IDS_EXTRACTION_FAILED, failure);
        return false;
    }
    // The viewer runs beside whatever memory the launcher holds meanwhile.
    m_extraction.reset();
    if (m_progress.m_bCancel != 0)
        return true;
    if (extraction != ExtractionEnd::Whole) {
        ReportFailure(IDS_EXTRACTION_FAILED, failure);
        return true;
    }
    m_progress.ShowWindow(SW_HIDE);
    ExtractionFailure viewerFailure;
    const ViewerEnd viewer
        = RunViewer(m_runFolder->Path(), m_useWin32Viewer, viewerFailure, { &m_viewer, &m_cleaningUp });
    // The session's end ended the viewer and did the rest.
    if (m_sessionEnd->Ended())
        return true;
    switch (viewer) {
    case ViewerEnd::Ended:
        RemoveFailureLog();
        return true;
    case ViewerEnd::NotStarted:
        ReportViewerNotStarted(viewerFailure);
        return true;
    case ViewerEnd::MayRun:
        break;
    }
    // A viewer whose end was not seen may still use its files: the next run reclaims them.
    m_runFolder->LeaveToNextRun();
    WriteFailureLog(viewerFailure);
    return false;
}

bool LaunchSequence::StopExtraction()
{
    // What was extracted meanwhile goes with the folder, as after Cancel; the entries in hand stop first.
    ::InterlockedExchange(&m_progress.m_bCancel, 1);
    if (m_extraction->WaitForEnd(INFINITE))
        return true;
    m_runFolder->LeaveToNextRun();
    return false;
}
