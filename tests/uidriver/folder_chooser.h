#pragma once
// The shell's folder chooser (SHBrowseForFolder) shown by another process.
#include <windows.h>

#include "poll.h"

#include <string>

namespace uidriver {

// A dialog of the process with a folder tree that has selected its start folder, or nullptr after the
// timeout.
HWND WaitForFolderChooser(DWORD processId, Timeout timeout = kDefaultTimeout);

// Selects folder in the chooser as the program's own BFFM_SETSELECTION would (the path is written into
// the chooser's process first). False if the chooser has no such folder. Press OK afterwards:
// Click(Child(chooser, IDOK)).
bool SelectFolder(HWND chooser, const std::string& folder);
// The same for a full path the ANSI code page may not spell.
bool SelectFolder(HWND chooser, const std::wstring& folder);

} // namespace uidriver
