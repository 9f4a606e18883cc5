#pragma once
// Starting the extracted viewer and waiting for it to end.
#include "framework/cstring.h"

// The viewer's file: in the extraction folder, or in its "Win32" sub-folder for the 32-bit viewer.
CString ViewerPath(const CString& extractionFolder, bool useWin32Viewer);

// Starts the viewer without arguments, hands it the foreground as soon as it has a window and returns when
// it has ended. A viewer that cannot be started returns false at once, without a message, with the reason
// in GetLastError.
bool RunViewer(const CString& extractionFolder, bool useWin32Viewer);
