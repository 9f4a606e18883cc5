#include "envcheck/data_limits.h"

#include "framework/module_handles.h"
#include "framework/resource_string.h"
#include "res/resource.h"

#include <windows.h>

namespace {

constexpr std::int64_t kPointHardLimit = 200000000;
constexpr std::int64_t kPointWarningLimit = 100000000;

// The catalogue's texts count points in hundreds of millions and memory in gigabytes.
constexpr int kHardLimitHundredMillions = 2;
constexpr int kWarningLimitHundredMillions = 1;
constexpr int kMemoryLimitGigabytes = 1;

CString Message(UINT id)
{
    return LoadResourceString(AfxGetResourceHandle(), id);
}

CString FormattedMessage(UINT id, int value)
{
    CString text;
    text.Format(Message(id), value);
    return text;
}

double ToGibibytes(std::uint64_t bytes)
{
    return static_cast<double>(bytes) * 0.0009765625 * 0.0009765625 * 0.0009765625;
}

} // namespace

CheckResult EvaluateDataLimits(
    const DataProfileCounts& counts, std::uint64_t availablePhysicalBytes, CStringArray* messages)
{
    if (counts.allCount > kPointHardLimit) {
        if (messages) {
            messages->Add(Message(IDS_32BIT_CANNOT_START));
            messages->Add(FormattedMessage(IDS_32BIT_POINT_LIMIT, kHardLimitHundredMillions));
        }
        return CHECK_BLOCKED;
    }
    const bool manyPoints = counts.allCount > kPointWarningLimit;
    const bool otherData = counts.tinCount > 0 || counts.meshCount > 0 || counts.orthoImageDataCount > 0;
    const bool lowMemory = ToGibibytes(availablePhysicalBytes) < kMemoryLimitGigabytes;
    if (!manyPoints && !otherData && !lowMemory)
        return CHECK_OK;
    if (messages) {
        messages->Add(Message(IDS_32BIT_UNSTABLE));
        if (manyPoints)
            messages->Add(FormattedMessage(IDS_32BIT_POINT_LIMIT, kWarningLimitHundredMillions));
        if (otherData)
            messages->Add(Message(IDS_32BIT_MESH_OR_IMAGE));
        if (lowMemory)
            messages->Add(FormattedMessage(IDS_32BIT_MEMORY_LIMIT, kMemoryLimitGigabytes));
    }
    return CHECK_WARNING;
}

std::uint64_t AvailablePhysicalMemory()
{
    MEMORYSTATUSEX status {};
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status))
        return 0;
    return status.ullAvailPhys;
}
