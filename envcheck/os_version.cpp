#include "envcheck/os_version.h"

#include "framework/proc_address.h"
#include "framework/unique_handle.h"

#include <cstddef>

namespace {

// Kinds (indexes of the name table) the classifier answers.
constexpr int kFormerWindows = 0;
constexpr int kWindows2000 = 1;
constexpr int kServer2000 = 2;           // to 6: service packs 0 to 4 and later
constexpr int kWindowsXP = 7;            // to 10: service packs 0 to 3 and later
constexpr int kWindowsVista = 11;        // to 13: service packs 0 to 2 and later
constexpr int kWindows7 = 14;
constexpr int kWindows7SP1 = 15;
constexpr int kWindows8 = 16;
constexpr int kWindows81 = 17;
constexpr int kWindows10 = 18;
constexpr int kServer2003 = 19;          // to 21: service packs 0 to 2 and later
constexpr int kServer2008 = 22;          // to 24: service packs 0 to 2 and later
constexpr int kServer2008R2 = 25;
constexpr int kServer2008R2SP1 = 26;
constexpr int kServer2012 = 27;
constexpr int kServer2012R2 = 28;
constexpr int kUnknownServer = 29;
constexpr int kUnknownWindows = 30;

// The first kind of a run of kinds that differ only by service pack, `last` steps at most.
int ByServicePack(int first, WORD servicePack, int last)
{
    return first + (servicePack < last ? servicePack : last);
}

bool IsBasic50(const OSVERSIONINFOA& basic)
{
    return basic.dwMajorVersion == 5 && basic.dwMinorVersion == 0;
}

int ClassifyWorkstation(const OSVERSIONINFOA& basic, const OSVERSIONINFOEXA& exact)
{
    if (IsBasic50(basic))
        return kWindows2000;
    const WORD sp = exact.wServicePackMajor;
    switch (exact.dwMajorVersion) {
    case 5:
        return exact.dwMinorVersion == 1 ? ByServicePack(kWindowsXP, sp, 3) : kUnknownWindows;
    case 6:
        switch (exact.dwMinorVersion) {
        case 0:
            return ByServicePack(kWindowsVista, sp, 2);
        case 1:
            return sp == 0 ? kWindows7 : kWindows7SP1;
        case 2:
            return sp == 0 ? kWindows8 : kUnknownWindows;
        case 3:
            return kWindows81;
        default:
            return kUnknownWindows;
        }
    case 10:
        return exact.dwMinorVersion == 0 ? kWindows10 : kUnknownWindows;
    default:
        return kUnknownWindows;
    }
}

int ClassifyServer(const OSVERSIONINFOA& basic, const OSVERSIONINFOEXA& exact)
{
    const WORD sp = exact.wServicePackMajor;
    const int fallback = IsBasic50(basic) ? ByServicePack(kServer2000, sp, 4) : kUnknownServer;
    switch (exact.dwMajorVersion) {
    case 5:
        return exact.dwMinorVersion == 2 ? ByServicePack(kServer2003, sp, 2) : fallback;
    case 6:
        switch (exact.dwMinorVersion) {
        case 0:
            return ByServicePack(kServer2008, sp, 2);
        case 1:
            return sp == 0 ? kServer2008R2 : kServer2008R2SP1;
        case 2:
            return sp == 0 ? kServer2012 : fallback;
        case 3:
            return kServer2012R2;
        default:
            return fallback;
        }
    default:
        return fallback;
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

    OSVERSIONINFOEXW wide {};
    wide.dwOSVersionInfoSize = sizeof wide;
    rtlGetVersion(&wide);

    record.dwOSVersionInfoSize = sizeof record;
    record.dwMajorVersion = wide.dwMajorVersion;
    record.dwMinorVersion = wide.dwMinorVersion;
    record.dwBuildNumber = wide.dwBuildNumber;
    record.dwPlatformId = wide.dwPlatformId;
    // The service-pack text is plain ASCII on every system: its low bytes are the text.
    std::size_t i = 0;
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

int GetOSKind()
{
    OSVERSIONINFOA basic {};
    basic.dwOSVersionInfoSize = sizeof basic;
    ::GetVersionExA(&basic);
    OSVERSIONINFOEXA exact {};
    exact.dwOSVersionInfoSize = sizeof exact;
    GetRtlVersion(exact); // a failed query leaves a record that classifies as an unknown server
    return ClassifyOSVersion(basic, exact);
}

int ClassifyOSVersion(const OSVERSIONINFOA& basic, const OSVERSIONINFOEXA& exact)
{
    if (basic.dwPlatformId != VER_PLATFORM_WIN32_NT || basic.dwMajorVersion < 5)
        return kFormerWindows;
    return exact.wProductType == VER_NT_WORKSTATION ? ClassifyWorkstation(basic, exact)
                                                    : ClassifyServer(basic, exact);
}

CheckResult OSKindVerdict(int kind)
{
    switch (kind) {
    case kWindows7SP1:
    case kWindows81:
    case kWindows10:
        return CHECK_OK;
    case kWindows7:
    case kWindows8:
        return CHECK_WARNING;
    default:
        return CHECK_BLOCKED;
    }
}
