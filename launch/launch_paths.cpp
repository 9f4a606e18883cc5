#include "launch/launch_paths.h"

#include "base/files.h"
#include "base/mbcs.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace {

// Names taken by earlier runs that could not clean up; beyond this many something else is wrong.
constexpr int kMaxNameTries = 100;

} // namespace

CString FolderOfModule(const CString& modulePath)
{
    const int separator = modulePath.ReverseFind('\\');
    const CString candidate = modulePath.Left(separator < 0 ? 0 : separator) + "\\";
    if (::PathFileExistsA(candidate) && ::PathIsDirectoryA(candidate))
        return candidate;
    return CString();
}

std::optional<CString> GetModuleFolder(DWORD& error)
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0) {
        error = ::GetLastError();
        return std::nullopt;
    }
    // A name cut off at the buffer's end could name another, existing folder.
    if (length >= MAX_PATH) {
        error = ERROR_INSUFFICIENT_BUFFER;
        return std::nullopt;
    }
    const std::optional<CString> spelling = fw::AnsiPath(std::wstring(path, length));
    if (!spelling) {
        error = ERROR_NO_UNICODE_TRANSLATION;
        return std::nullopt;
    }
    return FolderOfModule(*spelling);
}

bool GetPackageSize(const CString& path, std::uint64_t& size)
{
    CFileFind finder;
    if (!finder.FindFile(path))
        return false;
    // Exactly one entry: the step to it must also be the end of the search.
    if (finder.FindNextFile() || ::GetLastError() != ERROR_NO_MORE_FILES)
        return false;
    size = finder.GetLength();
    return true;
}

std::optional<CString> CreateFreshFolder(
    const CString& folder, const SECURITY_ATTRIBUTES* security, DWORD& error)
{
    for (int n = 1; n <= kMaxNameTries; ++n) {
        CString candidate = folder;
        if (n > 1) {
            CString suffix;
            suffix.Format("-%d", n);
            candidate += suffix;
        }
        // Success only when this call made the folder; an existing one is someone else's.
        const int result = ::SHCreateDirectoryExA(nullptr, candidate, security);
        if (result == ERROR_SUCCESS)
            return candidate;
        if (result != ERROR_ALREADY_EXISTS && result != ERROR_FILE_EXISTS) {
            error = static_cast<DWORD>(result);
            return std::nullopt;
        }
    }
    error = ERROR_ALREADY_EXISTS;
    return std::nullopt;
}
