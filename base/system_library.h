#pragma once
// Code from the system's own libraries: loaded from the system folder by full path, functions looked
// up by name with their type, and the WOW64 query that needs them.
#include "base/unique_handle.h"

#include <windows.h>

namespace fw {

// An export looked up at run time, as the function type the caller knows it to have; null when the
// module does not export it. The detour through void(*)() is the one cast between function types that
// the compiler accepts without a warning.
template <typename Function> Function GetProcAddressAs(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

} // namespace fw

// DLLs come from the system folder only. The program is often started from a downloads folder, and a
// DLL the system does not protect by name (opengl32, comctl32, ...) is otherwise looked for beside the
// program first: a file of that name there would run inside it.
namespace fw {

// Narrows every later load of a DLL by name to the system folder. Called first in the program's run,
// before anything loads a DLL on demand.
void SearchDllsInSystemFolderOnly();

// Where one function of a DLL goes, and the name the DLL exports it under.
template <typename Function> struct ImportSlot {
    Function& slot;
    const char* name;
};

template <typename Function> ImportSlot<Function> Import(Function& slot, const char* name)
{
    return { slot, name };
}

// One DLL loaded from the system folder, kept loaded while this object lives.
class SystemLibrary {
public:
    explicit SystemLibrary(const char* fileName);

    explicit operator bool() const { return module_.IsValid(); }

    // Fills every slot with the function of its name. All or nothing: when the DLL or any function is
    // missing, every slot is null and the answer is false, so a caller checks once.
    template <typename... Functions> bool Resolve(ImportSlot<Functions>... imports) const
    {
        const bool all = module_.IsValid() && (... && Find(imports));
        if (!all)
            ((imports.slot = nullptr), ...);
        return all;
    }

private:
    template <typename Function> bool Find(ImportSlot<Function> import) const
    {
        import.slot = GetProcAddressAs<Function>(module_.Get(), import.name);
        return import.slot != nullptr;
    }

    UniqueModule module_;
};

} // namespace fw

namespace fw {

// True when the program runs on 64-bit Windows: a 64-bit build always does; a 32-bit build asks
// whether it runs under WOW64.
bool IsRunningOnWow64();

} // namespace fw
