#pragma once
// The marker a run holds in its extraction folder while it runs, and the deletion of a run's folder that
// leaves the marker last.
#include "app/proven_entry.h"
#include "framework/cstring.h"
#include "framework/unique_handle.h"

#include <string>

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
[[nodiscard]] bool DeleteRunFolder(FolderDeletion& deletion, const CString& folder, RunMarker* heldMarker);
// The same for an ended run's folder named name in parent; path is its full path, for reports.
[[nodiscard]] bool DeleteRunFolder(
    FolderDeletion& deletion, const ProvenFolder& parent, const std::wstring& name, const std::wstring& path);

// True when folder holds a run's marker, whether or not its run still lives.
bool CarriesRunMarker(const ProvenFolder& folder);

// True when folder holds a marker that is a plain file directly in it, which no live run holds.
bool IsEndedRunFolder(const ProvenFolder& folder);
// The same for the folder at a path, which must be a plain folder, not a link.
bool IsEndedRunFolder(const CString& folder);
