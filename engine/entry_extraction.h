#pragma once
// One entry of a package written to disk: the routine both skZipIO and skZipIOEx extract with.
#include "engine/entry_copy.h"
#include "failure/extraction_failure.h"
#include "base/cstring.h"
#include "base/files.h"
#include "names/entry_names.h"
#include "zipformat/entry_record.h"

#include <windows.h>

// How each archive class writes an entry's file. skZipIO replaces a file of the entry's name and stamps
// the entry's recorded time on it (whatever the result, once the file exists). skZipIOEx fills a folder
// of the launcher's own: it creates every file new, failing the entry when its name leads to a file that
// exists (another entry's, by a short alias), and leaves the time at which it was written.
enum class EntryFileMode { ReplaceWithEntryTime, CreateNew };

// Writes `record`'s entry below `folder` (ending with "\"), read from `archive`. True only when the entry
// reached the disk whole: its name accepted, its local header matched to its record (before anything of it
// is made), its folders and file made, its data read, decrypted and written in full and their CRC-32
// matched; otherwise `failure` says why, with the entry named. A file that was created stays, holding
// what was written. Entries of `pipelinedFrom` bytes and more are copied on
// several threads. Once *stop (when given) is nonzero, the copy ends at its next block, and the entry fails
// with ERROR_CANCELLED: an entry of gigabytes would otherwise hold up a cancelled run for many seconds.
[[nodiscard]] bool ExtractRecordEntry(const EntryRecord& record, CFile& archive, const char* password,
    const char* folder, EntryFileMode mode, ExtractionFailure& failure,
    std::uint64_t pipelinedFrom = kPipelinedEntrySize, const volatile LONG* stop = nullptr);

// Sets an open file's creation, last-access and last-write times from a DOS date (high half) and time
// (low half) in local time. Nothing is set when the value is no valid date.
void SetFileTimesFromDos(HANDLE file, unsigned long dosDate);
