#pragma once
// What a test reads of any window, its own or another process's.
#include <windows.h>

#include <string>

namespace uidriver {

std::string ClassName(HWND window);

// The window's text in the ANSI code page (WM_GETTEXT, which Windows carries across processes).
std::string Text(HWND window);

DWORD OwningProcess(HWND window);
int ControlId(HWND window);
LONG_PTR Style(HWND window);
bool IsVisible(HWND window);
bool IsEnabled(HWND window);

// The window that has the keyboard focus of the desktop, or nullptr.
HWND Foreground();

// True if window, or the top-level window that contains it, is the foreground window.
bool IsForeground(HWND window);

} // namespace uidriver
