#pragma once
#include <windows.h>

namespace fw {

// An export looked up at run time, as the function type the caller knows it to have; null when the
// module does not export it. The detour through void(*)() is the one cast between function types that
// the compiler accepts without a warning.
template <typename Function>
Function GetProcAddressAs(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

} // namespace fw
