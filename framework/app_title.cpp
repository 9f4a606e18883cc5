/*
 * Reduces a module's path to its bare name, giving an empty title for an unreadable or truncated
 * path.
 */
#include "framework/app_title.h"

namespace fw {

CString FileTitle(const CString& path)
{
    // Without a backslash, -1 + 1 = 0 keeps the whole path.
    const CString name = path.Mid(path.ReverseFind('\\') + 1);
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

CString ModuleTitle(HMODULE module)
{
    char path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return CString();
    return FileTitle(CString(path, static_cast<int>(length)));
}

} // namespace fw
