#include "framework/wow64.h"

#include "framework/proc_address.h"

#include <windows.h>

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
