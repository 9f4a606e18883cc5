#include "app/module_paths.h"

#include <windows.h>
#include <shlwapi.h>

void AppendSeparator(CString& path)
{
    if (path.IsEmpty() || path.ReverseFind('\\') == path.GetLength() - 1)
        return;
    path += '\\';
}

CString FolderOfModule(const CString& modulePath)
{
    const int separator = modulePath.ReverseFind('\\');
    const CString candidate = modulePath.Left(separator < 0 ? 0 : separator) + "\\";
    if (::PathFileExistsA(candidate) && ::PathIsDirectoryA(candidate))
        return candidate;
    return CString();
}

CString GetModuleFolder()
{
    char path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A name cut off at the buffer's end could name another, existing folder.
    if (length == 0 || length >= MAX_PATH)
        return CString();
    return FolderOfModule(CString(path, static_cast<int>(length)));
}
