#include "framework/common_controls.h"

#include "framework/mfc_button.h"
#include "base/system_library.h"

#include <windows.h>

namespace fw {
namespace {

// Loaded once and kept for the run: subclassed windows call into it until they are destroyed.
struct CommonControlsLibrary {
    CommonControlsLibrary()
    {
        // The members' null initialisers have run by now, so the addresses stored here are not
        // overwritten.
        library.Resolve(Import(initCommonControlsEx, "InitCommonControlsEx"),
            Import(setWindowSubclass, "SetWindowSubclass"),
            Import(removeWindowSubclass, "RemoveWindowSubclass"), Import(defSubclassProc, "DefSubclassProc"));
    }

    SystemLibrary library { "comctl32.dll" };
    decltype(&::InitCommonControlsEx) initCommonControlsEx = nullptr;
    decltype(&::SetWindowSubclass) setWindowSubclass = nullptr;
    decltype(&::RemoveWindowSubclass) removeWindowSubclass = nullptr;
    decltype(&::DefSubclassProc) defSubclassProc = nullptr;
};

const CommonControlsLibrary& Library()
{
    // Built on the first call only; C++ makes concurrent first calls wait for it.
    static const CommonControlsLibrary library;
    return library;
}

} // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls)
{
    const auto function = Library().initCommonControlsEx;
    return function ? function(controls) : FALSE;
}

BOOL SetWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data)
{
    const auto function = Library().setWindowSubclass;
    return function ? function(window, procedure, id, data) : FALSE;
}

BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id)
{
    const auto function = Library().removeWindowSubclass;
    return function ? function(window, procedure, id) : FALSE;
}

LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto function = Library().defSubclassProc;
    // With the function missing, the message gets no default handling.
    return function ? function(window, message, wParam, lParam) : 0;
}

} // namespace fw

namespace fw {

void RegisterControlClasses()
{
    // The initialiser runs once, so a failed registration is kept and not tried again.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls { sizeof(controls), ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES };
        fw::InitCommonControlsEx(&controls);
        return RegisterMfcButtonClass();
    }();
    static_cast<void>(registered);
}

} // namespace fw
