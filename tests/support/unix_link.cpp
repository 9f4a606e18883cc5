#include "tests/support/unix_link.h"

#include "base/unique_handle.h"

#include <windows.h>

#include <string>

namespace {

constexpr int kLinkWaitSteps = 1000;
constexpr DWORD kLinkWaitStepMs = 10;

// Wine's own export that maps a Windows path to the host's; absent on Windows.
using UnixFileNameFunction = char*(CDECL*)(const WCHAR*);

UnixFileNameFunction UnixFileNameExport()
{
    return reinterpret_cast<UnixFileNameFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
}

std::string UnixPath(const CString& windowsPath)
{
    const auto toUnix = UnixFileNameExport();
    if (!toUnix)
        return {};
    WCHAR wide[MAX_PATH];
    if (!::MultiByteToWideChar(CP_ACP, 0, windowsPath, -1, wide, MAX_PATH))
        return {};
    char* unixPath = toUnix(wide);
    if (!unixPath)
        return {};
    std::string result(unixPath);
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return result;
}

// Wine starts a host program named by its Windows path (Z: is the host's root) without handing back a
// process handle, so the caller waits for what it does on disk instead.
bool StartHostProgram(const char* program, std::string commandLine)
{
    STARTUPINFOA startup {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started {};
    if (!::CreateProcessA(
            program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return false;
    const fw::UniqueKernelHandle process(started.hProcess);
    const fw::UniqueKernelHandle thread(started.hThread);
    return true;
}

bool WaitUntilExists(const CString& path, bool exists)
{
    for (int i = 0; i < kLinkWaitSteps; ++i) {
        if ((::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) == exists)
            return true;
        ::Sleep(kLinkWaitStepMs);
    }
    return false;
}

} // namespace

bool RunningUnderWine() { return UnixFileNameExport() != nullptr; }

bool MakeUnixSymlink(const CString& target, const CString& link)
{
    const std::string unixTarget = UnixPath(target);
    const std::string unixLink = UnixPath(link);
    return !unixTarget.empty() && !unixLink.empty()
        && StartHostProgram("Z:\\bin\\ln", "ln -s \"" + unixTarget + "\" \"" + unixLink + "\"")
        && WaitUntilExists(link, true);
}

bool RemoveUnixSymlink(const CString& link)
{
    const std::string unixLink = UnixPath(link);
    return !unixLink.empty() && StartHostProgram("Z:\\bin\\rm", "rm \"" + unixLink + "\"")
        && WaitUntilExists(link, false);
}
