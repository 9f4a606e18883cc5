#pragma once
// Which Windows the launcher runs on: its kind, from the system's version queries, the verdict on it,
// and its name as the report's OS row shows it.
#include "envcheck/check_report.h"
#include "base/cstring.h"

#include <windows.h>

// The kinds of Windows the launcher tells apart. The values number the report's table of Windows names.
enum class OSKind : int {
    FormerWindows = 0,
    Windows2000 = 1,
    Server2000 = 2, // to 6: service packs 0 to 4 and later
    WindowsXP = 7, // to 10: service packs 0 to 3 and later
    WindowsVista = 11, // to 13: service packs 0 to 2 and later
    Windows7 = 14,
    Windows7SP1 = 15,
    Windows8 = 16,
    Windows81 = 17,
    Windows10 = 18,
    Server2003 = 19, // to 21: service packs 0 to 2 and later
    Server2008 = 22, // to 24: service packs 0 to 2 and later
    Server2008R2 = 25,
    Server2008R2SP1 = 26,
    Server2012 = 27,
    Server2012R2 = 28,
    UnknownServer = 29,
    UnknownWindows = 30,
};

// Fills `record` from ntdll's RtlGetVersion, which, unlike GetVersionExA, is not shimmed by the
// program's compatibility manifest. False, with `record` untouched, when ntdll or the function is missing.
bool GetRtlVersion(OSVERSIONINFOEXA& record);

// The kind of the running system: GetVersionExA and GetRtlVersion classified by ClassifyOSVersion.
OSKind GetOSKind();

// The kind for a basic (GetVersionExA) and an exact (GetRtlVersion) answer; an exact answer whose query
// failed is zero apart from its size.
OSKind ClassifyOSVersion(const OSVERSIONINFOA& basic, const OSVERSIONINFOEXA& exact);

// Windows 7 SP1, 8.1 and 10 are supported; Windows 7 without a service pack and Windows 8 may still run
// the viewer; nothing else may.
CheckResult OSKindVerdict(OSKind kind);

// The display name of an OS kind, as the report's OS row shows it. The names of former, unknown and
// out-of-range kinds come from the message catalogue of the resource module; the others are fixed texts.
void GetOSName(OSKind kind, CString& name);
