#pragma once
// The one walk of a package's central directory: read from the file in one piece and walked in memory,
// every record once, in order, up to where the directory ends whatever its entry count says, and every name
// checked as Windows will read it, alone and beside the others. Both archive classes, the launcher and the
// producer's checks all take it; the zip library then goes straight to each record by its position.
#include "failure/extraction_failure.h"
#include "names/bulk_memory.h"
#include "names/entry_names.h"
#include "zipformat/zip_end_records.h"

#include "framework/cstring.h"
#include "framework/files.h"
#include "zipformat/package_failure.h"

#include <unzip.h>

#include <memory>
#include <optional>
#include <vector>

struct DirectoryRecord {
    // "\" separators, in the ANSI code page; empty when `status` is kNameOutsideCodePage. Held by the
    // directory the record came from.
    const char* name = "";
    unz_file_info64 info {};
    // Where the record lies, for unzGoToFilePos64.
    unz64_file_pos position {};
    // UNZ_OK, or kNameOutsideCodePage.
    int status = UNZ_OK;
    NameProblem nameProblem = NameProblem::None;
    // The number of an earlier record whose name clashes with this one's; -1 when none does.
    int clashesWith = -1;

    bool IsSound() const { return status == UNZ_OK && nameProblem == NameProblem::None && clashesWith < 0; }
};

// Where each record lies, in order: what the extraction keeps of the directory once it is checked.
using RecordPositions = std::vector<unz64_file_pos>;

enum class DirectoryEnd {
    Whole, // every record read, up to where the directory ends
    NotOpened, // no reader, or no end record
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
    RecordPositions Positions() const;
    // The number of the record whose name equals `name` without regard to letter case, looked up to the
    // first record whose name could not be read; -1 when none does.
    int Find(const char* name) const;
    // The first thing that keeps the package from becoming a Windows tree, in record order, as the failure
    // log gives it; false when there is none. A directory without records is one.
    bool FirstProblem(ExtractionFailure& failure) const;
};

// Reads the directory of an archive the zip library opened (so its end records hold) from `archive`, the
// same bytes, and walks it. With a destination (the extraction folder, ending with "\"), every entry's
// path there must also fit the calls that will use it.
PackageDirectory ReadPackageDirectory(CFile& archive, const char* destination = nullptr);

// Opens the package at `path` with the zip library and walks its directory.
PackageDirectory ReadPackageDirectory(const char* path, const char* destination = nullptr);
