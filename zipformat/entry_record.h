#pragma once
// What an entry is extracted by, all of it taken from the directory record the walk checked: no other
// reading of the package's directory decides what is written.
#include <cstdint>
#include <memory>
#include <vector>

class BulkMemory;

struct EntryRecord {
    // "\" separators, in the ANSI code page. Held by the directory's memory.
    const char* name = "";
    // The name's bytes as the record stores them (`storedNameSize` of them), which the local header must
    // repeat.
    const char* storedName = "";
    std::uint16_t storedNameSize = 0;
    std::uint16_t flag = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t dosDate = 0;
    std::uint64_t packedSize = 0;
    std::uint64_t size = 0;
    // Where the entry's local header begins in the file, bytes in front of the archive counted.
    std::uint64_t localHeader = 0;
};

// The records of a walked directory, in order, with the memory that holds their names: what the
// extraction keeps of the directory once it is checked.
struct EntryRecords {
    std::vector<EntryRecord> records;
    std::shared_ptr<BulkMemory> names;
};
