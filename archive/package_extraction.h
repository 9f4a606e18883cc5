#pragma once
// The whole package extracted: the job the launcher fills, and the worker thread whose OpenMP threads share
// out the entries.
#include "engine/entry_extraction.h"
#include "base/cstring.h"
#include "zipformat/entry_record.h"

#include <windows.h>

#include <cstdint>
#include <memory>

struct PackageDirectory;

// The block the launcher hands to the extraction worker. The launcher writes every field before the
// worker starts; afterwards the loop threads raise `processed` and `failed` and record the first failure,
// and the launcher only reads them.
struct ExtractionJob {
    // Entry numbers handled so far (failed ones too); raised with InterlockedIncrement.
    volatile LONG processed;
    // Entry numbers whose entry did not reach the disk whole. Once it is not 0 the numbers not yet begun
    // are skipped: a package that is not extracted whole is not used.
    volatile LONG failed;
    LONG total;
    const char* packagePath;
    // Ends with "\": every entry is written below it.
    const char* destination;
    // Nonzero: the entry numbers not yet begun are skipped. May be null.
    const volatile LONG* cancelFlag;
    // Applied to every entry; the package's, which the launcher hands over.
    const char* password;
    // -1 until a failing entry number claims it with InterlockedCompareExchange; only the claiming thread
    // writes `firstFailure`, and the launcher reads it once the worker has ended.
    volatile LONG firstFailedNumber = -1;
    ExtractionFailure firstFailure = {};
    // Entries of this recorded size and more are copied on several threads each.
    std::uint64_t pipelinedFrom = kPipelinedEntrySize;
    // The entries' records, as the count read and checked them; when null, each thread reads them once.
    std::shared_ptr<const EntryRecords> entries = nullptr;
    // An entry number already on the disk whole (the data profile, which the check may be reading): counted
    // as handled, never written again. -1: none.
    LONG alreadyWhole = -1;
};

// The package's entries, counted by one walk of its whole directory, when every name there can become a
// file or folder of its own in destination (which ends with "\"), by a path the calls that use it can
// name; 0 with the first reason otherwise (also for a package that cannot be opened or has no entries).
// The directory read is kept in `read` when given, for the extraction and the profile to go by.
[[nodiscard]] int CheckPackageDirectory(const CString& packagePath, const CString& destination,
    ExtractionFailure& failure, std::shared_ptr<const PackageDirectory>* read = nullptr);

// How many threads extract the entries: the OpenMP team's default size.
int ExtractionThreadCount();

// Extracts the job's entries on one OpenMP parallel region of the default team size, this thread its
// master; returns when every thread of it has finished.
void ExtractPackageEntries(ExtractionJob& job);

// Counts the entry `number` failed and, when it is the first, keeps why; from then on no entry more is
// begun. A number past the last stands for the whole job (a worker that cannot be waited for).
void RecordJobFailure(ExtractionJob& job, int number, const ExtractionFailure& failure) noexcept;

// Start routine of the extraction worker thread; its parameter is the ExtractionJob. A null job returns 0
// at once. Otherwise the job's entries are extracted and the thread ends with exit code 0.
DWORD WINAPI ExtractionThreadProc(LPVOID job);
