/*
 * Judges whether the 32-bit viewer can carry a data set, from counts in an INI profile and the
 * free physical memory. ReadDataProfile fetches the values as text and ParseProfileCount turns
 * them into 64-bit counts; EvaluateDataLimits then weighs them with the memory figure its caller
 * passes in. Too many points block outright, while the other findings only warn and can add up.
 */
#include "envcheck/data_limits.h"

#include "base/resources.h"
#include "res/resource.h"

#include <windows.h>
#include <shlwapi.h>

#include <cctype>
#include <limits>

namespace {

// Read as text because GetPrivateProfileInt would not hold a 64-bit count; text beyond 255
// characters is cut.
std::int64_t ReadCount(const char* path, const char* section, const char* key)
{
    char value[256] = {};
    ::GetPrivateProfileStringA(section, key, "", value, sizeof value, path);
    return ParseProfileCount(value);
}

// Changed together with the hundred-million figures below, which only fill the messages: 200000000
// points are shown as 2.
constexpr std::int64_t kPointHardLimit = 200000000;
constexpr std::int64_t kPointWarningLimit = 100000000;

// The catalogue's texts count points in hundreds of millions and memory in gigabytes.
constexpr int kHardLimitHundredMillions = 2;
constexpr int kWarningLimitHundredMillions = 1;
// Serves both as the threshold compared with the free memory and as the number shown.
constexpr int kMemoryLimitGigabytes = 1;

// The catalogue text is itself the format, so it must take exactly one int.
CString FormattedMessage(UINT id, int value)
{
    CString text;
    text.Format(LoadResourceString(id), value);
    return text;
}

// Each factor is 1/1024, which a double holds exactly, so 1073741824 bytes give exactly 1.0 and do
// not count as low memory.
double ToGibibytes(std::uint64_t bytes)
{
    return static_cast<double>(bytes) * 0.0009765625 * 0.0009765625 * 0.0009765625;
}

} // namespace

DataProfileCounts ReadDataProfile(const char* path)
{
    DataProfileCounts counts;
    if (!path || *path == '\0' || !::PathFileExistsA(path) || ::PathIsDirectoryA(path))
        return counts;
    counts.allCount = ReadCount(path, "PCTree", "AllCount");
    counts.tinCount = ReadCount(path, "Surface", "TinCount");
    counts.meshCount = ReadCount(path, "Doryo", "MeshCount");
    counts.orthoImageDataCount = ReadCount(path, "OrthoImage", "OrthoImageDataCount");
    return counts;
}

std::int64_t ParseProfileCount(const char* text)
{
    // Unsigned, because std::isspace and std::isdigit are undefined for negative char values.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (std::isspace(*p))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // Accumulated towards the sign's limit, so that the most negative value is reached too.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; std::isdigit(*p); ++p) {
        const int digit = *p - '0';
        if (negative) {
            // Tested before multiplying, since signed overflow is undefined. Division truncates
            // towards zero, which keeps the bound exact: at -922337203685477580 a digit 8 still
            // fits and reaches kMin, while a 9 makes the bound -922337203685477579 and returns
            // kMin early.
            if (value < (kMin + digit) / 10)
                return kMin;
            value = value * 10 - digit;
        } else {
            if (value > (kMax - digit) / 10)
                return kMax;
            value = value * 10 + digit;
        }
    }
    return value;
}

CheckResult EvaluateDataLimits(
    const DataProfileCounts& counts, std::uint64_t availablePhysicalBytes, CStringArray* messages)
{
    // Strictly greater: exactly 200000000 points still only warn, and exactly 100000000 do not
    // count as many.
    if (counts.allCount > kPointHardLimit) {
        if (messages) {
            messages->Add(LoadResourceString(IDS_32BIT_CANNOT_START));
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
        messages->Add(LoadResourceString(IDS_32BIT_UNSTABLE));
        if (manyPoints)
            messages->Add(FormattedMessage(IDS_32BIT_POINT_LIMIT, kWarningLimitHundredMillions));
        if (otherData)
            messages->Add(LoadResourceString(IDS_32BIT_MESH_OR_IMAGE));
        if (lowMemory)
            messages->Add(FormattedMessage(IDS_32BIT_MEMORY_LIMIT, kMemoryLimitGigabytes));
    }
    return CHECK_WARNING;
}

std::uint64_t AvailablePhysicalMemory()
{
    MEMORYSTATUSEX status {};
    status.dwLength = sizeof status;
    // A failed query's 0 is below the memory limit, so EvaluateDataLimits then warns of low
    // memory.
    if (!::GlobalMemoryStatusEx(&status))
        return 0;
    return status.ullAvailPhys;
}
