#pragma once
// What the 32-bit viewer can bear: the data set its profile describes, and the free memory.
#include "envcheck/check_report.h"
#include "base/cstring.h"

#include <cstdint>

// The data profile shipped in the package: four counts that describe the viewer's data set.
struct DataProfileCounts {
    std::int64_t allCount = 0; // points of the point cloud ("PCTree", "AllCount")
    std::int64_t tinCount = 0; // triangulated networks ("Surface", "TinCount")
    std::int64_t meshCount = 0; // meshes ("Doryo", "MeshCount")
    std::int64_t orthoImageDataCount = 0; // ortho images ("OrthoImage", "OrthoImageDataCount")
};

// The counts of the INI file at `path`; all zero when the path is empty, missing or a folder. A
// missing key or an empty value counts 0.
DataProfileCounts ReadDataProfile(const char* path);

// A profile value as a signed decimal: leading white space and one sign allowed, reading stops at the
// first other character, and values beyond 64 bits stay at the nearest limit.
std::int64_t ParseProfileCount(const char* text);

// What the 32-bit viewer can bear: the size of the data set and the free memory.

// The verdict for the data set described by `counts` with `availablePhysicalBytes` of free memory.
// With `messages`, also appends the explanations of the message catalogue: over the hard point limit
// only that one, else one for each warning found.
CheckResult EvaluateDataLimits(
    const DataProfileCounts& counts, std::uint64_t availablePhysicalBytes, CStringArray* messages);

// The physical memory available now (GlobalMemoryStatusEx); 0 when the query fails.
std::uint64_t AvailablePhysicalMemory();
