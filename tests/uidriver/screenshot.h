#pragma once
#include "pixels.h"
#include "poll.h"

#include <windows.h>

#include <string>

namespace uidriver {

// What the screen shows in a rectangle. Throws std::runtime_error when the screen cannot be read.
Pixels CaptureScreen(const RECT& area);

// What the screen shows of a window (nullptr: the whole screen) once it has painted: the window is
// made to paint now, then captured until two captures a moment apart agree (for at most the timeout),
// since what a program paints reaches the screen a little later.
Pixels CaptureWindow(HWND window, Timeout timeout = Timeout { 3000 });

// The area a window covers on screen (nullptr: the whole screen).
RECT ScreenArea(HWND window);

// "<folder>/<name>-<ja|en>.png": one file per user-interface language of the run.
std::string ScreenshotFile(const std::string& folder, const std::string& name);

// Writes CaptureWindow(window) as a PNG file, making its folder if
// needed. Throws std::runtime_error on failure.
void SaveScreenshot(const std::string& pngPath, HWND window = nullptr);

} // namespace uidriver
