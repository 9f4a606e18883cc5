#pragma once
// The common-controls functions the program calls, taken from the system folder's comctl32.dll on first
// use (see system_library.h). Each answers as the original does on failure when the DLL or one of the
// functions is missing.
#include <windows.h>

#include <commctrl.h>

namespace fw {

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);
BOOL SetWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data);
BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id);
LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace fw
