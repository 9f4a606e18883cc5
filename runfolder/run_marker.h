#pragma once
// The marker a run holds in its extraction folder while it runs.
#include "proven/proven_entry.h"
#include "base/unique_handle.h"

#include <string>

// The mark a run leaves on the extraction folder it made: a file made first in the folder and held open by
// the run without delete sharing. While the run lives no one else can open the file for deletion; the
// system closes the handle when the process ends, however it ends. A later run can therefore tell a folder
// of a run that has ended (reclaimable) from a live run's folder and from a folder that is not ours at all.
class RunMarker {
public:
    // Makes the marker in folder, relative to its handle, and holds it; false when it cannot be made.
    bool Create(const ProvenFolder& folder);
    // Lets the marker go, so that the clean-up can delete it with the rest of the folder.
    void Release() { m_file.Reset(); }

private:
    fw::UniqueFileHandle m_file;
};

// The marker's name, as the file system names it.
const std::wstring& RunMarkerName();

// True when folder holds a run's marker, whether or not its run still lives.
bool CarriesRunMarker(const ProvenFolder& folder);

// True when folder holds a marker that is a plain file directly in it, which no live run holds.
bool IsEndedRunFolder(const ProvenFolder& folder);
