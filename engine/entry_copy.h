#pragma once
// One entry's data from an open reader to a writer: read from the archive's bytes, decrypted, inflated,
// checked against the size and CRC-32 its directory record gives, by one decoder whichever way it runs.
// One thread reads, decodes and writes in turn; a big entry runs as a pipeline of three threads (reading
// and decrypting, zlib inflating with the CRC-32, writing), so that one entry keeps more than one core busy.
#include "zipformat/archive_read.h"
#include "zipformat/entry_record.h"

#include <cstdint>
#include <functional>

// The block a copy on one thread reads and writes in, and the writer reads its sources in.
inline constexpr unsigned kCopyBlock = 65536;

enum class EntryCopy { NotOpened, Complete, ReadFailed, WriteFailed, CrcMismatch };

// Hands plain bytes on; false when they could not be written. A pipelined copy calls it on a thread of
// its own, one call at a time, in order.
using EntryWrite = std::function<bool(const char* data, unsigned size)>;

// Entries whose recorded size reaches this are pipelined unless the caller says otherwise: below it the
// extra threads would save less than they cost to start.
inline constexpr std::uint64_t kPipelinedEntrySize = 4u << 20;

// Reads the packed bytes of `record`'s entry through `archive` from `dataStart` (where its checked local
// header says they start, CheckLocalHeader), decrypted with the password unless it is empty, and hands
// its data to `write` until they are exhausted, a read fails or `write` answers false. A method the zip
// library would not open is not opened. Data that end before the recorded size count as a failed read.
// `zipStatus`, when given, receives the zip library's (or zlib's) status of a failed open or read (0 for
// data that ended early). An exception thrown by `write` or by the library's memory reaches the caller,
// after every thread has ended.
EntryCopy CopyEntry(const ArchiveRead& archive, const char* password, const EntryRecord& record,
    std::uint64_t dataStart, const EntryWrite& write, int* zipStatus = nullptr,
    std::uint64_t pipelinedFrom = kPipelinedEntrySize);
