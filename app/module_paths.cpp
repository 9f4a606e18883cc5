/*
 * Derives the running executable's folder: the wide path from Windows is respelled in the ANSI
 * code page, then cut at its last backslash and checked on disk.
 */
#include "app/module_paths.h"

#include "framework/ansi_path.h"

#include <windows.h>
#include <shlwapi.h>

void AppendSeparator(CString& path)
{
    // "C:\Temp" has its last backslash at 2, not 6, and gets one; "C:\" has it at 2 = 3 - 1 and
    // stays.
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

std::optional<CString> GetModuleFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A name cut off at the buffer's end could name another, existing folder.
    if (length == 0 || length >= MAX_PATH)
        return CString();
    const std::optional<CString> spelling = fw::AnsiPath(std::wstring(path, length));
    if (!spelling)
        return std::nullopt;
    return FolderOfModule(*spelling);
}
