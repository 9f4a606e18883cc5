#pragma once
// The common controls: loaded from the system's library, and the window classes the dialog templates
// name made available.
#include <windows.h>
#include <commctrl.h>

// The common-controls functions the program calls, taken from the system folder's comctl32.dll on first
// use (see system_library.h). Each answers as the original does on failure when the DLL or one of the
// functions is missing.
namespace fw {

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);
BOOL SetWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data);
BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id);
LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace fw

namespace fw {

// Makes the window classes that the dialog templates name available: the common controls the
// dialogs use and the framework's own button. The first call does the work; later calls do nothing.
void RegisterControlClasses();

} // namespace fw
