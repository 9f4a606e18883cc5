/*
 * Turns the number of an OS kind into its display text. The number indexes a table of fixed names;
 * where the table holds null, or the number lies outside it, a second mapping picks a string
 * resource instead. The order of the table therefore matters to whoever numbers the kinds: moving
 * an entry renames a system.
 */
#include "envcheck/os_name.h"

#include "framework/module_handles.h"
#include "framework/resource_string.h"
#include "res/resource.h"

#include <iterator>

namespace {

// The product's own spelling of the maker's name is kept as it is.
constexpr const char* kFixedNames[] = {
    nullptr, // message: former Windows
    "Micrsoft Windows 2000",
    "Micrsoft Windows Server 2000",
    "Micrsoft Windows Server 2000 ServicePack1",
    "Micrsoft Windows Server 2000 ServicePack2",
    "Micrsoft Windows Server 2000 ServicePack3",
    "Micrsoft Windows Server 2000 ServicePack4",
    "Micrsoft Windows XP",
    "Micrsoft Windows XP ServicePack 1",
    "Micrsoft Windows XP ServicePack 2",
    "Micrsoft Windows XP ServicePack 3",
    "Micrsoft Windows VISTA",
    "Micrsoft Windows VISTA ServicePack 1",
    "Micrsoft Windows VISTA ServicePack 2",
    "Micrsoft Windows 7",
    "Micrsoft Windows 7 ServicePack 1",
    "Micrsoft Windows 8",
    "Micrsoft Windows 8.1",
    "Micrsoft Windows 10",
    "Micrsoft Windows Server 2003",
    "Micrsoft Windows Server 2003 ServicePack 1",
    "Micrsoft Windows Server 2003 ServicePack 2",
    "Micrsoft Windows Server 2008",
    "Micrsoft Windows Server 2008 ServicePack 1",
    "Micrsoft Windows Server 2008 ServicePack 2",
    "Micrsoft Windows Server 2008 R2",
    "Micrsoft Windows Server 2008 R2 ServicePack 1",
    "Micrsoft Windows Server 2012",
    "Micrsoft Windows Server 2012 R2",
    nullptr, // message: unknown server
    nullptr, // message: unknown Windows
};

UINT MessageOfKind(int kind)
{
    switch (kind) {
    case 0:
        return IDS_OS_FORMER_WINDOWS;
    case 29:
        return IDS_OS_UNKNOWN_SERVER;
    // Kind 30 lands here, and so do numbers outside the table such as -1 or 31.
    default:
        return IDS_OS_UNKNOWN_WINDOWS;
    }
}

} // namespace

void GetOSName(int kind, CString& name)
{
    // The range tests must come before the table read. Kind 29 is in range but its entry is null,
    // so it goes on to the resource string.
    if (kind >= 0 && kind < static_cast<int>(std::size(kFixedNames)) && kFixedNames[kind])
        name = kFixedNames[kind];
    else
        name = LoadResourceString(AfxGetResourceHandle(), MessageOfKind(kind));
}
