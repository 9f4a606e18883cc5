/*
 * A 64-bit build implies 64-bit Windows; a 32-bit build asks whether it runs under WOW64.
 */
#include "windows_bits.h"

#include <windows.h>

namespace uidriver {

bool WindowsIs32Bit()
{
#ifdef _WIN64
    return false;
#else
    BOOL wow64 = FALSE;
    return !::IsWow64Process(::GetCurrentProcess(), &wow64) || !wow64;
#endif
}

} // namespace uidriver
