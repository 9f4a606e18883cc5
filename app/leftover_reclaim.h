#pragma once
// What runs that ended hard left behind: the marker a run holds in its extraction folder while it runs,
// and the next run's deletion of the folders whose marker nobody holds.
#include "framework/cstring.h"
#include "framework/unique_handle.h"

class FolderDeletion;

// The mark a run leaves on the extraction folder it made: a file made first in the folder and held open by
// the run without delete sharing. While the run lives no one else can open the file for deletion; the
// system closes the handle when the process ends, however it ends. A later run can therefore tell a folder
// of a run that has ended (reclaimable) from a live run's folder and from a folder that is not ours at all.
class RunMarker {
public:
    // Makes the marker in folder and holds it; false when it cannot be made.
    bool Create(const CString& folder);
    // Lets the marker go, so that the clean-up can delete it with the rest of the folder.
    void Release() { m_file.Reset(); }

private:
    fw::UniqueFileHandle m_file;
};

// Deletes a run's folder with its marker last: while anything else stays (a file another program holds),
// the marker stays too, closed, so that a later run still sees an ended run's folder and reclaims it once
// the hold is gone. heldMarker, the run's own hold on the marker (null for an ended run's), is let go only
// when the rest has been tried. True when the folder is gone.
bool DeleteRunFolder(FolderDeletion& deletion, const CString& folder, RunMarker* heldMarker);

// True when folder holds a run's marker, whether or not its run still lives.
bool CarriesRunMarker(const CString& folder);

// True when folder is a real folder (not a link) holding a marker that is a plain file no live run holds.
bool IsEndedRunFolder(const CString& folder);

// Extraction folders that runs which ended without their clean-up left behind (a crash, a kill, a log-off,
// a file still open) hold decrypted files: the next run deletes them. Only folders that carry a run's
// marker no live run holds are touched, under the names the launcher gives its folders, in the temporary
// folder and in folders users chose for earlier runs.

// Deletes, in the background, every ended run's folder in temporaryFolder and in the remembered chosen
// folders, and forgets a chosen folder that holds none any more. Waits for the work at most a moment; the
// rest goes on beside the run (and what is left when the process ends waits for the next run). Returns
// the worker's handle, or an empty one when the work was done at once or could not be started.
fw::UniqueKernelHandle ReclaimLeftovers(const CString& temporaryFolder);

// Remembers a folder the user chose, so that a later run looks there too.
void RememberChosenFolder(const CString& folder);

// The remembered chosen folders.
CStringArray RememberedChosenFolders();
