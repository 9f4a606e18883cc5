#pragma once
// The records at the end of a ZIP archive that say where its central directory lies: the classic end
// record and, for archives past its 16- and 32-bit fields, the Zip64 end record and its locator.
#include "base/files.h"

#include <cstdint>
#include <optional>

// Where the central directory lies and how many records it holds, as the end records say.
struct DirectoryExtent {
    // As recorded: the offsets the directory's records and the zip library count from.
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t count = 0;
    // Where the directory's bytes begin in the file: past `offset` by whatever was put before the archive
    // (a self-extracting program), as the zip library finds them.
    std::uint64_t start = 0;
};

// The classic count field's value for "65,535 or more, see the Zip64 end record".
inline constexpr std::uint64_t kClassicCountLimit = 0xFFFF;

enum class EndRecords {
    Found,
    Missing, // no end record, a directory that would reach past it, or a file that cannot be read
    Ambiguous, // end records that another reader could take another way
};

struct EndRecordsRead {
    EndRecords status = EndRecords::Missing;
    DirectoryExtent extent {};
};

// Read from the archive file as the zip library finds them: the last classic end record within the
// archive comment's reach, and the Zip64 end record its locator points to. Ambiguous when another reader
// could settle on other records: an end record's signature after the one taken, a locator anywhere but
// directly before it or naming more than one disk, a Zip64 end record the locator points to that is none,
// or one whose disks, counts or extent differ from what the classic record gives where it gives them. The
// stream's position is left anywhere.
EndRecordsRead ReadDirectoryExtent(CFile& archive);

// Gives a finished archive of `entries` entries (the zip library writes a Zip64 end record only past
// 4 GiB) the Zip64 end record and locator that its classic count field cannot stand for, in front of its
// classic end record. An archive below 65,535 entries, one that has them, or one that cannot be read
// back stays as it is. Throws CFileException when the archive cannot be written.
void AddZip64EndRecords(CFile& archive, std::uint64_t entries);
