#pragma once
// An entry's local header, read where its directory record says it lies and checked against that record
// before any of its data is used: a local header that tells another story is another reader's entry.
#include "zipformat/archive_read.h"
#include "zipformat/entry_record.h"

#include <cstdint>
#include <optional>

// Where the entry's data (its encryption header first, when it has one) begin in the file, when the local
// header at the record's offset has its signature, the record's name, method and flags and, unless the
// record defers them to a data descriptor, its CRC-32 and sizes; nothing otherwise.
std::optional<std::uint64_t> CheckLocalHeader(const ArchiveRead& archive, const EntryRecord& record);
