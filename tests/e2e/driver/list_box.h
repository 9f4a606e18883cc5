#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace uidriver {

// The lines of a list box (LB_GETTEXT, which Windows carries across processes), top to bottom.
std::vector<std::string> ListBoxLines(HWND listBox);

// The index of the selected line of a single-selection list box, or -1.
int ListBoxSelection(HWND listBox);

} // namespace uidriver
