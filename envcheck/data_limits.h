#pragma once
// What the 32-bit viewer can bear: the size of the data set and the free memory.
#include "envcheck/check_result.h"
#include "envcheck/data_profile.h"

#include "framework/cstringarray.h"

#include <cstdint>

// The verdict for the data set described by `counts` with `availablePhysicalBytes` of free memory.
// With `messages`, also appends the explanations of the message catalogue: over the hard point limit
// only that one, else one for each warning found.
CheckResult EvaluateDataLimits(
    const DataProfileCounts& counts, std::uint64_t availablePhysicalBytes, CStringArray* messages);

// The physical memory available now (GlobalMemoryStatusEx); 0 when the query fails.
std::uint64_t AvailablePhysicalMemory();
