#pragma once
// Which Windows the launcher runs on, as an index into the table of Windows names (see os_name.h).
#include "envcheck/check_result.h"

#include <windows.h>

// Fills `record` from ntdll's RtlGetVersion, which, unlike GetVersionExA, is not shimmed by the
// program's compatibility manifest. False, with `record` untouched, when ntdll or the function is missing.
bool GetRtlVersion(OSVERSIONINFOEXA& record);

// The kind of the running system: GetVersionExA and GetRtlVersion classified by ClassifyOSVersion.
int GetOSKind();

// The kind for a basic (GetVersionExA) and an exact (GetRtlVersion) answer; an exact answer whose query
// failed is zero apart from its size.
int ClassifyOSVersion(const OSVERSIONINFOA& basic, const OSVERSIONINFOEXA& exact);

// Windows 7 SP1, 8.1 and 10 are supported; Windows 7 without a service pack and Windows 8 may still run
// the viewer; nothing else may.
CheckResult OSKindVerdict(int kind);
