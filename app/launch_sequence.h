#pragma once
// One run of the launcher: refuses to start beside a running viewer, finds and measures the package
// beside the launcher, chooses the viewer, extracts the package into a folder of its own behind the
// progress dialog, starts the viewer and waits for it, and deletes the folder. Every failure the user
// must know of is shown in a message box and ends the run. Each step answers whether the run goes on to
// the next: false when it ends there, having told the user why where they must know it.
#include "extraction/background_extraction.h"
#include "launch/failure_log.h"
#include "launch/run_activity.h"
#include "runfolder/run_clean_up.h"
#include "runfolder/run_folder.h"
#include "session/session_end_watch.h"
#include "viewer/viewer_family.h"
#include "envcheck/opengl_probe.h"
#include "base/cstring.h"
#include "base/unique_handle.h"
#include "framework/winapp.h"
#include "framework/worker.h"
#include "ui/ofviewopen_dlg.h"

#include <cstdint>
#include <optional>

class LaunchSequence {
public:
    explicit LaunchSequence(CWinApp& app)
        : m_app(app)
    {
    }

    void Run();

private:
    [[nodiscard]] bool EnsureNoViewerRuns();
    [[nodiscard]] bool EnsureNoOtherLauncherRuns();
    // Waits, for a bounded time, for a launcher that only deletes what it extracted; true once it ended.
    [[nodiscard]] bool WaitForLauncherCleaningUp();
    // Deletes the run's folder; called again, it waits for the same deletion and reports nothing twice.
    void CleanUp();
    // The session ends: stops what works in the run's folder and deletes it before the system goes on.
    void EndSession();
    // Hears the session's end from now on; once only.
    void WatchSessionEnd();
    static void ReportAlreadyRunning(FailureStep step);
    // Logs why the run failed, then tells the user.
    static void ReportFailure(UINT message, const ExtractionFailure& failure);
    // Logs why the viewer could not be started, then tells the user why and where the log is.
    static void ReportViewerNotStarted(const ExtractionFailure& failure);
    [[nodiscard]] bool LocatePackage();
    void ChooseViewer();
    [[nodiscard]] bool ProposeExtractionFolder();
    // Keeps the proposal when the temporary folder's drive has room for the package, else asks the
    // user for a folder; false when the user gave up.
    [[nodiscard]] bool ConfirmExtractionFolder();
    [[nodiscard]] bool PrepareExtractionFolder();
    // Goes on to the clean-up, whatever the way the run ended, unless a worker or the viewer may still use
    // the extraction folder: it is then left alone.
    [[nodiscard]] bool ExtractAndLaunch();
    // The run ends before its viewer: stops the extraction; as ExtractAndLaunch answers.
    [[nodiscard]] bool StopExtraction();

    CWinApp& m_app;
    // Owned from the start of the run to its end.
    fw::UniqueKernelHandle m_launcherMutex;
    // Exists from the start of the clean-up to the end of the run.
    fw::UniqueKernelHandle m_cleaningUp;
    // Deletes what ended runs left, beside this run.
    fw::Worker m_reclaim;
    // From its making until the run ends: the extraction, the viewer and the clean-up borrow it.
    std::optional<RunFolder> m_runFolder;
    CString m_packagePath;
    std::uint64_t m_packageSize = 0;
    // True: the 32-bit viewer (from the "Win32" sub-folder) with the 32-bit data limits.
    bool m_useWin32Viewer = true;
    CString m_temporaryFolder;
    // Where the run's folder is to be made.
    CString m_proposedFolder;
    // Runs beside the preparation from when the package is found; its answer serves the check.
    std::optional<OpenGLProbe> m_openGLProbe;
    // Lives until the run ends, after the extraction folder is deleted; its cancel flag stops the extraction.
    COFViewOpenDlg m_progress;
    // From when the folder is made until the extraction has ended.
    std::optional<BackgroundExtraction> m_extraction;
    // The viewer, while it works in the folder.
    ActivitySlot<ViewerFamily> m_viewer;
    // The folder's deletion, from its start to the run's end.
    std::optional<RunFolderCleanUp> m_cleanUp;
    bool m_cleanUpReported = false;
    // From the extraction's start, or the folder chooser's; last, so that it goes first: its handler uses
    // the rest.
    std::optional<SessionEndWatch> m_sessionEnd;
};
