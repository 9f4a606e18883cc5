#pragma once
// What runs that ended hard left behind: the next run's deletion of the folders whose marker nobody holds.
#include "base/cstring.h"
#include "framework/worker.h"

// Extraction folders that runs which ended without their clean-up left behind (a crash, a kill, a power loss,
// a file still open) hold decrypted files: the next run deletes them. Only folders that carry a run's
// marker no live run holds are touched, under the names the launcher gives its folders, in the temporary
// folder and in folders users chose for earlier runs.

// Deletes, in the background, every ended run's folder in temporaryFolder and in the remembered chosen
// folders, and forgets a chosen folder that holds none any more. Waits for the work at most a moment; the
// rest goes on beside the run (and what is left when the process ends waits for the next run). Returns
// the worker, with nothing to wait for when the work was done at once or could not be started.
fw::Worker ReclaimLeftovers(const CString& temporaryFolder);

// Remembers a folder the user chose, so that a later run looks there too.
void RememberChosenFolder(const CString& folder);

// The remembered chosen folders.
CStringArray RememberedChosenFolders();
