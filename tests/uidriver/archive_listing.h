#pragma once
// What a ZIP archive says it holds, from its central directory, read with minizip and not with the
// launcher's own archive code. Failures throw std::runtime_error.
#include <cstdint>
#include <string>
#include <vector>

namespace uidriver {

struct ArchiveEntry {
    // The entry's name as stored, '/' turned into '\\'; a folder's ends in '\\'.
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

std::vector<ArchiveEntry> ArchiveEntries(const std::string& archivePath);

} // namespace uidriver
