/*
 * Reads a window's class, text, owner, style and state by its handle. Text goes through messages,
 * so the window's own thread has to answer, while the other functions ask Windows directly.
 */
#include "window_state.h"

#include "messages.h"

#include <vector>

namespace uidriver {

std::string ClassName(HWND window)
{
    // Window class names have at most 256 characters; a failed call returns 0 and so gives an
    // empty name.
    char name[256] = "";
    const int length = ::GetClassNameA(window, name, sizeof(name));
    return std::string(name, length > 0 ? length : 0);
}

std::string Text(HWND window)
{
    const LRESULT length = Send(window, WM_GETTEXTLENGTH);
    if (length <= 0)
        return {};
    // The length may count bytes of another code page: leave room.
    std::vector<char> buffer(static_cast<std::size_t>(length) * 2 + 1);
    // The returned count leaves out the terminator. A reported length of 5 gives a buffer of 11
    // bytes, and only the bytes copied are kept.
    const LRESULT copied = Send(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data(), copied > 0 ? static_cast<std::size_t>(copied) : 0);
}

DWORD OwningProcess(HWND window)
{
    // Stays 0 when the handle is no longer a window.
    DWORD id = 0;
    ::GetWindowThreadProcessId(window, &id);
    return id;
}

int ControlId(HWND window) { return ::GetDlgCtrlID(window); }

LONG_PTR Style(HWND window) { return ::GetWindowLongPtrA(window, GWL_STYLE); }

bool IsVisible(HWND window) { return ::IsWindowVisible(window) != FALSE; }

bool IsEnabled(HWND window) { return ::IsWindowEnabled(window) != FALSE; }

HWND Foreground() { return ::GetForegroundWindow(); }

bool IsForeground(HWND window)
{
    const HWND foreground = Foreground();
    // A control is never the foreground window itself, so its root window is compared as well.
    return foreground && (foreground == window || foreground == ::GetAncestor(window, GA_ROOT));
}

} // namespace uidriver
