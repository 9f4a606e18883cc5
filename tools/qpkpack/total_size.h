#pragma once
// The bytes of a list of entries, whichever record of them it holds (planned, written or read back).
#include <cstdint>

template <typename Entries> std::uint64_t TotalSize(const Entries& entries)
{
    std::uint64_t total = 0;
    for (const auto& entry : entries)
        total += entry.size;
    return total;
}
