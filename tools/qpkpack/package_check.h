#pragma once
// Reads a package the way the launcher does: its records through the launcher's reader, every name against
// the launcher's refusal rules and, when asked, every entry's data decrypted, decompressed and checked
// against its size and CRC-32. Writes nothing.
#include "base/cstring.h"

#include <atomic>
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

// How far a read has come, for a display on another thread: the entries' bytes in all, once the directory
// was read, and the bytes whose data were checked.
struct ReadProgress {
    std::atomic<std::uint64_t> total { 0 };
    std::atomic<std::uint64_t> done { 0 };
};

// The data are checked on every core. `onEntry` hears of each entry in the package's order once it has
// been read.
PackageReport ReadPackage(const char* path, const char* password, ReadDepth depth,
    const std::function<void(const EntryReport&)>& onEntry, ReadProgress* progress = nullptr);
