#include "unix_link.h"

#include "framework/unique_handle.h"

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

} // namespace

bool RunningUnderWine()
{
    return UnixFileNameExport() != nullptr;
}

bool MakeUnixSymlink(const CString& target, const CString& link)
{
    const std::string unixTarget = UnixPath(target);
    const std::string unixLink = UnixPath(link);
    if (unixTarget.empty() || unixLink.empty())
        return false;
    // Wine starts a host program named by its Windows path (Z: is the host's root) without handing back a
    // process handle, so the link itself is waited for.
    std::string commandLine = "ln -s \"" + unixTarget + "\" \"" + unixLink + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA("Z:\\bin\\ln", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &started))
        return false;
    const fw::UniqueKernelHandle process(started.hProcess);
    const fw::UniqueKernelHandle thread(started.hThread);
    for (int i = 0; i < kLinkWaitSteps; ++i) {
        if (::GetFileAttributesA(link) != INVALID_FILE_ATTRIBUTES)
            return true;
        ::Sleep(kLinkWaitStepMs);
    }
    return false;
}
