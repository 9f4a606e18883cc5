#pragma once
// The package extracted from the moment the run's folder exists, while the check still runs: the directory
// walked and the data profile extracted on a thread of their own, then every entry on the extraction's
// worker. The walk of 100,000 entries takes as long as the OpenGL probe, and a small package is extracted
// before the probe answers. The user sees none of it until the check has passed.
#include "extraction/extraction_progress.h"
#include "failure/extraction_failure.h"
#include "base/cstring.h"
#include "framework/worker.h"

#include <windows.h>

class BackgroundExtraction {
public:
    // Starts the walk of the package's whole directory; when it makes a Windows tree, the data profile
    // (withProfile) and then every entry are extracted below destination (which ends in a backslash) until
    // *cancelFlag becomes nonzero.
    BackgroundExtraction(const CString& packagePath, const CString& destination, bool withProfile,
        const volatile LONG* cancelFlag, const char* password);
    BackgroundExtraction(const BackgroundExtraction&) = delete;
    BackgroundExtraction& operator=(const BackgroundExtraction&) = delete;

    // Where the data profile was extracted to, once the walk and the profile are done (this thread's
    // messages are dispatched meanwhile); empty when not asked for or the directory is no tree.
    const CString& ProfilePath();

    // Shows the extraction on the bar (may be null) from where it is until its worker has ended. Failure
    // then says why it is not Whole: the directory, a worker that could not start, or the first entry that
    // failed.
    ExtractionEnd FollowBehindProgress(HWND progressBar);
    const ExtractionFailure& Failure() const { return m_failure; }

    // Waits for the walk and the profile, then at most timeoutMs for the extraction's worker, dispatching
    // this thread's messages; false when the worker may still write.
    bool WaitForEnd(DWORD timeoutMs);

private:
    static DWORD WINAPI ThreadProc(LPVOID parameter);
    // The walk and the profile, then the extraction's start.
    void Prepare() noexcept;
    // Waits for Prepare, which runs here when no thread could be started for it.
    void WaitForPreparation();

    const CString m_packagePath;
    const CString m_destination;
    const bool m_withProfile;
    ExtractionJob m_job;
    CString m_profilePath;
    // The directory's problem, or why the worker could not start; later the first failed entry.
    ExtractionFailure m_failure;
    bool m_preparedHere = false;
    // Started by Prepare; the others read it only once Prepare has ended.
    fw::Worker m_extraction;
    // Last: it goes first, for it starts the extraction's worker.
    fw::Worker m_preparation;
};
