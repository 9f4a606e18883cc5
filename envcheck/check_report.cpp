/*
 * Turns what the system, the disk, the OpenGL answer and the data profile say into rows, messages
 * and a verdict in one shared CheckReport. The probes do not depend on each other, and rows and
 * messages stand in the order in which the probes are called. Each probe returns through Record,
 * so the report ends with the worst verdict whatever that order is.
 */
#include "envcheck/check_report.h"

#include "envcheck/data_limits.h"
#include "envcheck/opengl_info.h"
#include "envcheck/os_version.h"
#include "base/resources.h"
#include "base/system_library.h"
#include "res/resource.h"

#include <iterator>

namespace {

// Indexed by the number of divisions by 1024, so the order matters; only the first format takes a
// single number.
constexpr const char* kUnitFormats[] = {
    "%u B",
    "%u.%u KB",
    "%u.%u MB",
    "%u.%u GB",
    "%u.%u TB",
    "%u.%u PB",
    "%u.%u EB",
    "%u.%u ZB",
    "%u.%u YB",
};

// Relies on CheckResult's values rising with severity: a later CHECK_OK never lowers an earlier
// CHECK_BLOCKED.
CheckResult Record(CheckReport& report, CheckResult verdict)
{
    if (verdict > report.verdict)
        report.verdict = verdict;
    return verdict;
}

int MarkOf(CheckResult verdict)
{
    switch (verdict) {
    case CHECK_WARNING:
        return ROW_WARNING;
    case CHECK_BLOCKED:
        return ROW_ERROR;
    default:
        return 0;
    }
}

} // namespace

CString FormatByteSize(std::uint64_t bytes)
{
    CString text;
    if (bytes < 1024) {
        text.Format(kUnitFormats[0], static_cast<unsigned>(bytes));
        return text;
    }
    std::uint64_t quotient = bytes;
    std::uint64_t remainder = 0;
    std::size_t steps = 0;
    // Only the last division's remainder is kept: the smaller units dropped before it are too fine
    // to matter beyond the rounding of a tenth.
    while (quotient >= 1024 && steps + 1 < std::size(kUnitFormats)) {
        remainder = quotient % 1024;
        quotient /= 1024;
        ++steps;
    }
    // Adding 512, half the divisor, rounds to nearest: 1536 bytes leave quotient 1 and remainder
    // 512, so (5120 + 512) / 1024 = 5 gives "1.5 KB". A remainder of 973 or more yields 10 tenths,
    // which must carry into the quotient or the text would read "1.10 KB".
    std::uint64_t tenths = (remainder * 10 + 512) / 1024;
    if (tenths == 10) {
        ++quotient;
        tenths = 0;
    }
    text.Format(kUnitFormats[steps], static_cast<unsigned>(quotient), static_cast<unsigned>(tenths));
    return text;
}

CheckResult ProbeOS(CheckReport& report)
{
    const OSKind kind = GetOSKind();
    const CheckResult verdict = OSKindVerdict(kind);
    CString name;
    GetOSName(kind, name);
    report.rows.push_back({ "OS",
        name + LoadResourceString(fw::IsRunningOnWow64() ? IDS_OS_64BIT : IDS_OS_32BIT), MarkOf(verdict) });
    if (verdict != CHECK_OK) {
        report.messages.Add(LoadResourceString(IDS_OS_NOT_GUARANTEED));
        report.messages.Add(LoadResourceString(IDS_OS_SUPPORTED_LIST));
    }
    return Record(report, verdict);
}

CheckResult ProbeDisk(CheckReport& report)
{
    char windows[MAX_PATH] = {};
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    // Receives the bytes available to the calling user, which a disk quota can make fewer than the
    // drive's free total.
    ULARGE_INTEGER available {};
    // Without an answer the row says so, as the OpenGL rows do.
    const CString information = ::GetDiskFreeSpaceExA(windows, &available, nullptr, nullptr)
        ? FormatByteSize(available.QuadPart)
        : LoadResourceString(IDS_ACQUIRE_FAILED);
    report.rows.push_back({ LoadResourceString(IDS_DISK_CAPACITY), information });
    return Record(report, CHECK_OK);
}

CheckResult ProbeOpenGL(const std::optional<OpenGLInfo>& answer, CheckReport& report)
{
    CString vendor, renderer, version;
    if (answer) {
        vendor = answer->vendor;
        renderer = answer->renderer;
        version = answer->version;
    } else {
        // The failure text also passes through the version test below, so a missing answer blocks
        // the start as long as that text does not begin like a version number.
        vendor = renderer = version = LoadResourceString(IDS_ACQUIRE_FAILED);
    }
    const CheckResult verdict = IsOpenGL3OrLater(version) ? CHECK_OK : CHECK_BLOCKED;
    report.rows.push_back({ LoadResourceString(IDS_GL_VENDOR), vendor });
    report.rows.push_back({ LoadResourceString(IDS_GL_RENDERER), renderer });
    report.rows.push_back({ LoadResourceString(IDS_GL_VERSION), version, MarkOf(verdict) });
    if (verdict != CHECK_OK) {
        report.messages.Add(LoadResourceString(IDS_GL_INSUFFICIENT));
        report.messages.Add(LoadResourceString(IDS_GL_ADAPTER_TOO_OLD));
        report.messages.Add(LoadResourceString(IDS_GL_DRIVER_OLD));
    }
    return Record(report, verdict);
}

CheckResult ProbeDataLimits(bool win32Viewer, const char* profilePath, CheckReport& report)
{
    // Returns before the profile is read or memory queried, as these limits concern the 32-bit
    // viewer alone. This probe adds messages but no rows.
    if (!win32Viewer)
        return Record(report, CHECK_OK);
    const DataProfileCounts counts = ReadDataProfile(profilePath);
    return Record(report, EvaluateDataLimits(counts, AvailablePhysicalMemory(), &report.messages));
}
