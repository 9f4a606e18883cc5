#include "base/system_library.h"

#include "base/mbcs.h"

#include <windows.h>

#include <string>

namespace fw {
namespace {

std::string InSystemFolder(const char* fileName)
{
    char folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::string();
    return JoinPath(CString(folder, static_cast<int>(length)), fileName).GetString();
}

} // namespace

void SearchDllsInSystemFolderOnly()
{
    // Looked up, not linked: Windows 7 has it only with an update (KB2533623).
    using SetDefaultDllDirectoriesFunction = decltype(&::SetDefaultDllDirectories);
    const auto setDefaultDllDirectories = GetProcAddressAs<SetDefaultDllDirectoriesFunction>(
        ::GetModuleHandleA("kernel32"), "SetDefaultDllDirectories");
    if (setDefaultDllDirectories && setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return;
    // Without it the program's own folder stays first in the search; at least the current folder leaves it.
    ::SetDllDirectoryA("");
}

SystemLibrary::SystemLibrary(const char* fileName)
    : module_(::LoadLibraryExA(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
{
    // A system without the search flags refuses them: the full path then, and the DLL's own
    // dependencies looked for in its folder first.
    if (!module_ && ::GetLastError() == ERROR_INVALID_PARAMETER) {
        const std::string path = InSystemFolder(fileName);
        if (!path.empty())
            module_.Reset(::LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    }
}

} // namespace fw

namespace fw {

bool IsRunningOnWow64()
{
#ifdef _WIN64
    return true;
#else
    // Looked up, not linked: systems before IsWow64Process existed are 32-bit ones.
    const HMODULE kernel = ::GetModuleHandleA("kernel32");
    if (!kernel)
        return false;
    using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
    const auto isWow64Process = fw::GetProcAddressAs<IsWow64ProcessFunction>(kernel, "IsWow64Process");
    if (!isWow64Process)
        return false;
    BOOL wow64 = FALSE;
    isWow64Process(::GetCurrentProcess(), &wow64);
    return wow64 != FALSE;
#endif
}

} // namespace fw
