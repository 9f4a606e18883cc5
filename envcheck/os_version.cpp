/*
 * Works out which Windows is running, whether the viewer may start on it and what to call it.
 * GetOSKind queries the system in two ways, and ClassifyOSVersion turns both answers into one
 * OSKind: the basic one sorts out former systems and version 5.0, the exact one settles the rest.
 * The verdict and the name then depend on the kind alone. Service-pack kinds are reached by adding
 * to the first of a run and names by index, so the enum's values must stay consecutive and in step
 * with the table.
 */
#include "envcheck/os_version.h"

#include "base/resources.h"
#include "base/system_library.h"
#include "base/unique_handle.h"
#include "res/resource.h"

#include <cstddef>
#include <iterator>

namespace {

// The first kind of a run of kinds that differ only by service pack, `last` steps at most.
OSKind ByServicePack(OSKind first, WORD servicePack, int last)
{
    // Windows XP with service pack 2 gives 7 + 2 = 9. A pack above 3 stays at 7 + 3 = 10, so the
    // sum cannot run into WindowsVista at 11.
    return static_cast<OSKind>(static_cast<int>(first) + (servicePack < last ? servicePack : last));
}

bool IsBasic50(const OSVERSIONINFOA& basic) { return basic.dwMajorVersion == 5 && basic.dwMinorVersion == 0; }

OSKind ClassifyWorkstation(const OSVERSIONINFOA& basic, const OSVERSIONINFOEXA& exact)
{
    // A basic answer of 5.0 settles the matter for a workstation, whatever the exact one says;
    // ClassifyServer uses the same test only for its fallback.
    if (IsBasic50(basic))
        return OSKind::Windows2000;
    const WORD sp = exact.wServicePackMajor;
    switch (exact.dwMajorVersion) {
    case 5:
        return exact.dwMinorVersion == 1 ? ByServicePack(OSKind::WindowsXP, sp, 3) : OSKind::UnknownWindows;
    case 6:
        switch (exact.dwMinorVersion) {
        case 0:
            return ByServicePack(OSKind::WindowsVista, sp, 2);
        case 1:
            // There is one kind for all service packs of Windows 7, so any number above 0 counts
            // as SP1.
            return sp == 0 ? OSKind::Windows7 : OSKind::Windows7SP1;
        case 2:
            return sp == 0 ? OSKind::Windows8 : OSKind::UnknownWindows;
        case 3:
            return OSKind::Windows81;
        default:
            return OSKind::UnknownWindows;
        }
    case 10:
        // The build number is not looked at, so Windows 11, which also reports 10.0, is classified
        // as Windows10.
        return exact.dwMinorVersion == 0 ? OSKind::Windows10 : OSKind::UnknownWindows;
    default:
        return OSKind::UnknownWindows;
    }
}

OSKind ClassifyServer(const OSVERSIONINFOA& basic, const OSVERSIONINFOEXA& exact)
{
    const WORD sp = exact.wServicePackMajor;
    // Used for every version the switch does not name. With a basic 5.0 and service pack 3 it is 2
    // + 3 = 5, a Server 2000 kind; without a basic 5.0 it is UnknownServer.
    const OSKind fallback
        = IsBasic50(basic) ? ByServicePack(OSKind::Server2000, sp, 4) : OSKind::UnknownServer;
    switch (exact.dwMajorVersion) {
    case 5:
        return exact.dwMinorVersion == 2 ? ByServicePack(OSKind::Server2003, sp, 2) : fallback;
    case 6:
        switch (exact.dwMinorVersion) {
        case 0:
            return ByServicePack(OSKind::Server2008, sp, 2);
        case 1:
            return sp == 0 ? OSKind::Server2008R2 : OSKind::Server2008R2SP1;
        case 2:
            return sp == 0 ? OSKind::Server2012 : fallback;
        case 3:
            return OSKind::Server2012R2;
        default:
            return fallback;
        }
    default:
        return fallback;
    }
}

// Indexed by OSKind. The product's own spelling of the maker's name is kept as it is.
constexpr const char* kFixedNames[] = {
    nullptr, // message: former Windows
    "Micrsoft Windows 2000", "Micrsoft Windows Server 2000", "Micrsoft Windows Server 2000 ServicePack1",
    "Micrsoft Windows Server 2000 ServicePack2", "Micrsoft Windows Server 2000 ServicePack3",
    "Micrsoft Windows Server 2000 ServicePack4", "Micrsoft Windows XP", "Micrsoft Windows XP ServicePack 1",
    "Micrsoft Windows XP ServicePack 2", "Micrsoft Windows XP ServicePack 3", "Micrsoft Windows VISTA",
    "Micrsoft Windows VISTA ServicePack 1", "Micrsoft Windows VISTA ServicePack 2", "Micrsoft Windows 7",
    "Micrsoft Windows 7 ServicePack 1", "Micrsoft Windows 8", "Micrsoft Windows 8.1", "Micrsoft Windows 10",
    "Micrsoft Windows Server 2003", "Micrsoft Windows Server 2003 ServicePack 1",
    "Micrsoft Windows Server 2003 ServicePack 2", "Micrsoft Windows Server 2008",
    "Micrsoft Windows Server 2008 ServicePack 1", "Micrsoft Windows Server 2008 ServicePack 2",
    "Micrsoft Windows Server 2008 R2", "Micrsoft Windows Server 2008 R2 ServicePack 1",
    "Micrsoft Windows Server 2012", "Micrsoft Windows Server 2012 R2",
    nullptr, // message: unknown server
    nullptr, // message: unknown Windows
};

// UnknownWindows is the last kind, so the table needs 30 + 1 = 31 entries. A kind added before it
// without a name stops the build; the order of the names is not checked.
static_assert(std::size(kFixedNames) == static_cast<std::size_t>(OSKind::UnknownWindows) + 1,
    "one name for every kind");

// Serves the kinds whose table entry is null; a value outside the enum takes the default.
UINT MessageOfKind(OSKind kind)
{
    switch (kind) {
    case OSKind::FormerWindows:
        return IDS_OS_FORMER_WINDOWS;
    case OSKind::UnknownServer:
        return IDS_OS_UNKNOWN_SERVER;
    default:
        return IDS_OS_UNKNOWN_WINDOWS;
    }
}

} // namespace

bool GetRtlVersion(OSVERSIONINFOEXA& record)
{
    const fw::UniqueModule ntdll(::LoadLibraryA("ntdll.dll"));
    if (!ntdll)
        return false;
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    const auto rtlGetVersion = fw::GetProcAddressAs<RtlGetVersionFunction>(ntdll.Get(), "RtlGetVersion");
    if (!rtlGetVersion)
        return false;

    // The size tells RtlGetVersion which form of the structure it was given, so it must be set
    // before the call.
    OSVERSIONINFOEXW wide {};
    wide.dwOSVersionInfoSize = sizeof wide;
    rtlGetVersion(&wide);

    // Copied field by field because the wide structure holds its text in wchar_t, which gives the
    // two different layouts. Nothing is written to the record before this point, so the failure
    // returns above leave it as it was.
    record.dwOSVersionInfoSize = sizeof record;
    record.dwMajorVersion = wide.dwMajorVersion;
    record.dwMinorVersion = wide.dwMinorVersion;
    record.dwBuildNumber = wide.dwBuildNumber;
    record.dwPlatformId = wide.dwPlatformId;
    // The service-pack text is plain ASCII on every system: its low bytes are the text.
    std::size_t i = 0;
    // The bound keeps the last element free for the terminator. "Service Pack 1" stops at i = 14,
    // where the null is then written.
    for (; i + 1 < sizeof record.szCSDVersion && wide.szCSDVersion[i] != L'\0'; ++i)
        record.szCSDVersion[i] = static_cast<char>(wide.szCSDVersion[i] & 0xFF);
    record.szCSDVersion[i] = '\0';
    record.wServicePackMajor = wide.wServicePackMajor;
    record.wServicePackMinor = wide.wServicePackMinor;
    record.wSuiteMask = wide.wSuiteMask;
    record.wProductType = wide.wProductType;
    record.wReserved = wide.wReserved;
    return true;
}

OSKind GetOSKind()
{
    OSVERSIONINFOA basic {};
    basic.dwOSVersionInfoSize = sizeof basic;
    ::GetVersionExA(&basic);
    // Zeroed because a failed GetRtlVersion leaves it so: product type 0 is not
    // VER_NT_WORKSTATION, and major version 0 ends in the fallback of ClassifyServer.
    OSVERSIONINFOEXA exact {};
    exact.dwOSVersionInfoSize = sizeof exact;
    GetRtlVersion(exact); // a failed query leaves a record that classifies as an unknown server
    return ClassifyOSVersion(basic, exact);
}

OSKind ClassifyOSVersion(const OSVERSIONINFOA& basic, const OSVERSIONINFOEXA& exact)
{
    // GetVersionExA may report 6.2 on a later Windows that the program's manifest does not name.
    // That still passes this test, and the exact answer then decides.
    if (basic.dwPlatformId != VER_PLATFORM_WIN32_NT || basic.dwMajorVersion < 5)
        return OSKind::FormerWindows;
    return exact.wProductType == VER_NT_WORKSTATION ? ClassifyWorkstation(basic, exact)
                                                    : ClassifyServer(basic, exact);
}

CheckResult OSKindVerdict(OSKind kind)
{
    switch (kind) {
    case OSKind::Windows7SP1:
    case OSKind::Windows81:
    case OSKind::Windows10:
        return CHECK_OK;
    case OSKind::Windows7:
    case OSKind::Windows8:
        return CHECK_WARNING;
    // Blocks the server kinds, the unknown ones and any kind added later until it gets a case of
    // its own.
    default:
        return CHECK_BLOCKED;
    }
}

void GetOSName(OSKind kind, CString& name)
{
    // A negative kind becomes a very large index, so the one upper bound below catches values on
    // both sides of the table.
    const auto index = static_cast<std::size_t>(kind);
    if (index < std::size(kFixedNames) && kFixedNames[index])
        name = kFixedNames[index];
    else
        name = LoadResourceString(MessageOfKind(kind));
}
