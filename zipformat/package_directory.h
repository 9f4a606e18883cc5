#pragma once
// The one walk of a package's central directory: read from the file in one piece and walked in memory,
// every record once, in order, up to where the directory ends whatever its entry count says, and every name
// checked as Windows will read it, alone and beside the others. Both archive classes, the launcher and the
// producer's checks all take it, and extract every entry from the record it walked.
#include "failure/extraction_failure.h"
#include "names/bulk_memory.h"
#include "names/entry_names.h"
#include "zipformat/entry_record.h"
#include "zipformat/zip_end_records.h"

#include "base/cstring.h"
#include "zipformat/package_failure.h"
#include "zipformat/package_reader.h"

#include <unzip.h>

#include <memory>
#include <optional>
#include <vector>

struct DirectoryRecord {
    // "\" separators, in the ANSI code page; empty when `status` is kNameOutsideCodePage. Held by the
    // directory the record came from.
    const char* name = "";
    // The name as stored, info.size_filename bytes. Held by the directory the record came from.
    const char* storedName = "";
    unz_file_info64 info {};
    // Where the entry's local header begins in the file, bytes in front of the archive counted.
    std::uint64_t localHeader = 0;
    // UNZ_OK, or kNameOutsideCodePage.
    int status = UNZ_OK;
    NameProblem nameProblem = NameProblem::None;
    // The number of an earlier record whose name clashes with this one's; -1 when none does.
    int clashesWith = -1;

    bool IsSound() const { return status == UNZ_OK && nameProblem == NameProblem::None && clashesWith < 0; }
    // What the entry is extracted by.
    EntryRecord Entry() const;
};

enum class DirectoryEnd {
    Whole, // every record read, up to where the directory ends
    NotOpened, // no reader, or no end record
    Ambiguous, // end records another reader, the zip library among them, could take another way
    UnreadableRecord, // the record after the last one read could not be read: `status` says why
    Miscounted, // the records and the end record disagree on where the directory ends or what it counts
};

struct PackageDirectory {
    std::vector<DirectoryRecord> records;
    // Where the records' names are kept.
    std::shared_ptr<BulkMemory> names;
    DirectoryEnd end = DirectoryEnd::NotOpened;
    int status = UNZ_OK;
    // The count the end records give.
    std::uint64_t recordedCount = 0;

    // Records counted as skZipIO and skZipIOEx count them: a record that cannot be read counts, and ends
    // the count.
    int CountedRecords() const;
    EntryRecords Entries() const;
    // The number of the record whose name equals `name` without regard to letter case, looked up to the
    // first record whose name could not be read; -1 when none does.
    int Find(const char* name) const;
    // The first thing that keeps the package from becoming a Windows tree, in record order, as the failure
    // log gives it; false when there is none. A directory without records is one.
    bool FirstProblem(ExtractionFailure& failure) const;
};

// Reads the directory of an open package from its file and walks it; the zip library's reader must have
// settled on the same directory (its count, its offset and its first record). With a destination (the
// extraction folder, ending with "\"), every entry's path there must also fit the calls that will use it.
PackageDirectory ReadPackageDirectory(PackageReader& package, const char* destination = nullptr);

// Opens the package at `path` with the zip library and walks its directory.
PackageDirectory ReadPackageDirectory(const char* path, const char* destination = nullptr);
