#pragma once
// Where the package may be extracted: a folder on a local fixed NTFS drive with room for it. When the
// temporary folder's drive does not qualify, the user picks a folder in the shell's folder chooser until
// one does or the user gives up.
#include "base/cstring.h"

#include <windows.h>

#include <cstdint>

// True when folder lies on a fixed drive with at least requiredBytes free for this user and an NTFS
// file system. A free-space or file-system question the platform cannot answer does not count against
// the folder (the platform answers the file-system question for drive roots only).
[[nodiscard]] bool HasRoomForExtraction(const CString& folder, std::uint64_t requiredBytes);

// Shows the folder chooser with title, folder preselected. True with the chosen folder in folder; false,
// folder untouched, when the user cancelled or picked something that is not a file-system folder. A
// chosen folder whose name has no spelling in the ANSI code page comes back empty.
[[nodiscard]] bool BrowseForExtractionFolder(CString title, CString& folder);

// The chooser's callback: preselects the folder whose text the caller data points to.
int CALLBACK BrowseCallback(HWND chooser, UINT message, LPARAM parameter, LPARAM callerData);

// Asks the user for a folder that has room for requiredBytes, proposing the same folder every time and
// saying why a choice was refused before asking again. True with the chosen folder in chosen; false
// when the user gave up.
[[nodiscard]] bool AskForExtractionFolder(
    const CString& proposal, std::uint64_t requiredBytes, CString& chosen);
