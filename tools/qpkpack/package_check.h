#pragma once
// Reads a package the way the launcher does: its records through the launcher's reader, every name against
// the launcher's refusal rules and, when asked, every entry's data decrypted, decompressed and checked
// against its size and CRC-32. Writes nothing.
#include "framework/cstring.h"

#include <cstdint>
#include <functional>
#include <vector>

struct EntryReport {
    CString name; // as the launcher sees it: "\" separators
    std::uint64_t size = 0;
    std::uint64_t packedSize = 0;
    std::uint32_t crc = 0;
    CString problem; // empty when the entry is sound
};

struct PackageReport {
    CString problem; // why the package as a whole cannot be used; empty when it can
    std::vector<EntryReport> entries;

    int EntriesWithProblems() const;
    bool IsSound() const { return problem.IsEmpty() && EntriesWithProblems() == 0; }
};

enum class ReadDepth { Records, Data };

// `onEntry` hears of each entry as soon as it has been read.
PackageReport ReadPackage(const char* path, const char* password, ReadDepth depth,
    const std::function<void(const EntryReport&)>& onEntry);
