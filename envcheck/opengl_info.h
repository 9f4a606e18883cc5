#pragma once
// What OpenGL the display offers a window, and whether that is enough for the viewer.
#include "framework/cstring.h"

#include <windows.h>

// Makes a context with a double-buffered RGBA pixel format current for a moment on a hidden child of
// `window` and reads the driver's vendor, renderer and version texts (empty when the driver gives
// none). False, leaving the texts untouched, when there is no window or no context.
bool GetOpenGLInfo(HWND window, CString& vendor, CString& renderer, CString& version);

// True for a version text that begins "d.d" (or is a lone digit) worth 3.0 or more. A two-digit major
// version ("12.1") does not pass.
bool IsOpenGL3OrLater(const char* version);
