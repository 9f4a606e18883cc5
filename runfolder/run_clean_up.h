#pragma once
// The end of a run: its extraction folder deleted, marker last, while the launcher's windows keep
// answering.
#include "proven/folder_tree.h"
#include "runfolder/run_folder.h"
#include "failure/extraction_failure.h"
#include "framework/worker.h"

// The deletion of the run's folder on a thread of its own (or on this one when none can be started).
class RunFolderCleanUp {
public:
    // Starts the deletion; threads: how many threads share out the folder's files.
    RunFolderCleanUp(RunFolder& folder, int threads);
    RunFolderCleanUp(const RunFolderCleanUp&) = delete;
    RunFolderCleanUp& operator=(const RunFolderCleanUp&) = delete;

    // Dispatches this thread's messages until the deletion is done; a handler among them may wait
    // again (the session's end): both see the same end. False when something stayed: `failure` then names
    // the first file or folder that did, with the system's error for it.
    bool Wait(ExtractionFailure& failure);

private:
    static DWORD WINAPI ThreadProc(LPVOID parameter);

    RunFolder& m_folder;
    FolderDeletion m_deletion;
    bool m_deleted = false;
    bool m_ranHere = false;
    // Last: it is waited for before the rest goes.
    fw::Worker m_worker;
};
