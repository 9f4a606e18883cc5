#pragma once
// What the user is told when the viewer cannot be started.
#include "base/cstring.h"

#include <windows.h>

// Whether the system's reason for a viewer that could not be started is one the user can act on: a
// policy that forbids the program, its file missing, or a file that is no program (what a scanner leaves
// of a quarantined one).
bool IsActionableStartError(DWORD error);

// The catalogue's message in the user's language, with the system's reason when the user can act on it
// (naming the program as given), and where the failure log is.
CString ViewerStartFailedMessage(DWORD error, const char* program);
