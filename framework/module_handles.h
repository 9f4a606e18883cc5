#pragma once
// The two module handles every resource lookup starts from: the executable's own instance, and the
// module the texts, dialogs and pictures come from (a satellite resource module when one was found,
// else the executable).
#include <windows.h>

HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resource);

namespace fw {

// Set once by the entry point, before the application initialises; also the first resource module.
void SetInstanceHandle(HINSTANCE instance);

} // namespace fw
