#pragma once
// The machine against the viewer's needs, before anything is extracted.
#include "framework/wnd.h"

// Runs every probe without a window (OpenGL on testWindow, the hidden progress dialog); when one of them
// finds something, shows the check dialog. True when the run may go on: all passed, or the user pressed
// Start.
bool PassesEnvironmentCheck(bool useWin32Viewer, const char* profilePath, CWnd* testWindow);
