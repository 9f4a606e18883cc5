#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace uidriver {

// The lines of a list box in the ANSI code page, top to bottom. LB_GETTEXT crosses processes by
// itself, but Wine hands its ANSI form over unconverted (UTF-16): the lines are read as UTF-16.
std::vector<std::string> ListBoxLines(HWND listBox);

// The index of the selected line of a single-selection list box, or -1.
int ListBoxSelection(HWND listBox);

} // namespace uidriver
