/*
 * Reads a package's directory and, when asked, its data, and reports what is wrong with each entry
 * and with the whole. `ReadPackage` builds one `EntryReport` per directory record, in the same
 * order, and `CheckData` then fills in problems by that shared index on several threads. An empty
 * `problem` means that nothing was found. An entry already refused for its name does not have its
 * data read.
 */
#include "package_check.h"

#include "engine/entry_copy.h"
#include "zipformat/local_header.h"
#include "zipformat/package_directory.h"
#include "zipformat/package_reader.h"
#include "zipformat/reader_functions.h"

#include "base/mbcs.h"
#include "zipformat/package_failure.h"

#include <unzip.h>

#include <algorithm>
#include <exception>

namespace {

bool IsFolderName(const CString& name) { return fw::EndsWithSeparator(name); }

const char* CopyProblem(EntryCopy copy)
{
    // An empty text stands for success. `WriteFailed` shares the read failure's text because the
    // sink in `DataProblem` accepts everything.
    switch (copy) {
    case EntryCopy::Complete:
        return "";
    case EntryCopy::NotOpened:
        return "cannot be opened: damaged header, or a compression the launcher cannot read";
    case EntryCopy::CrcMismatch:
        return "CRC-32 mismatch: damaged data, or another password";
    case EntryCopy::ReadFailed:
    case EntryCopy::WriteFailed:
        break;
    }
    return "cannot be read whole: damaged or truncated data, or another password";
}

CString NameRefusal(const PackageDirectory& directory, const DirectoryRecord& record)
{
    // The first reason found wins, in this order: spelling, the name itself, a clash with another
    // record. A negative `clashesWith` means no clash.
    CString problem;
    if (record.status == kNameOutsideCodePage)
        problem = "its name is flagged UTF-8 but is not valid UTF-8, or this system's ANSI code page cannot "
                  "spell it: the launcher refuses it";
    else if (record.nameProblem != NameProblem::None)
        problem.Format("the launcher refuses this name: %s", NameProblemText(record.nameProblem));
    else if (record.clashesWith >= 0)
        problem.Format("the launcher refuses this name: Windows takes it for the same file or folder as '%s'",
            directory.records[static_cast<std::size_t>(record.clashesWith)].name);
    return problem;
}

CString DataProblem(const ArchiveRead& archive, const DirectoryRecord& record, const char* password,
    std::atomic<std::uint64_t>& checked)
{
    const EntryRecord entry = record.Entry();
    // Tested ahead of the folder case, so a folder entry's local header is checked as well, though
    // its data are not read.
    const std::optional<std::uint64_t> dataStart = CheckLocalHeader(archive, entry);
    if (!dataStart)
        return "its local header does not match its directory record";
    if (IsFolderName(record.name))
        return "";
    // Into nothing: the check is the decryption, the inflation and the CRC-32 on the way.
    const auto discard = [&checked](const char*, unsigned size) {
        // Several threads add to this counter and no other data are published through it, so
        // relaxed order is enough.
        checked.fetch_add(size, std::memory_order_relaxed);
        return true;
    };
    try {
        return CopyProblem(CopyEntry(archive, password, entry, *dataStart, discard));
    } catch (const std::exception&) {
        // An exception must not leave an OpenMP loop body, so one thrown by the copy becomes this
        // entry's problem.
        return "cannot be checked: not enough memory";
    }
}

// Every entry's data checked on every core, each thread with a reader of its own; big entries through the
// engine's pipeline.
void CheckData(const char* path, const PackageDirectory& directory, const char* password,
    std::vector<EntryReport>& entries, std::atomic<std::uint64_t>& checked)
{
    const auto count = static_cast<long long>(directory.records.size());
#pragma omp parallel
    {
        // A package that cannot be opened for its data reads as one whose data cannot be read.
        PackageReader package;
        package.Open(path);
        const ArchiveRead packageRead = FileArchiveRead(package.File());
#pragma omp for schedule(dynamic)
        // Entries are handed out one at a time, so a thread held by a big entry does not keep
        // small ones waiting. Each thread writes only to the entry at its own index, and the
        // vector does not grow here, so no lock is needed.
        for (long long i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            EntryReport& entry = entries[at];
            // Skipped entries add nothing to `checked`, so it can end below the total.
            if (entry.problem.IsEmpty())
                entry.problem = DataProblem(packageRead, directory.records[at], password, checked);
        }
    }
}

CString DirectoryProblem(const PackageDirectory& directory, std::uint64_t count)
{
    // An empty result means a directory read whole with at least one entry. `count` is the number
    // the package records and `records.size()` the number read: 5 read of 8 gives "past entry 5 of
    // 8".
    CString problem;
    switch (directory.end) {
    case DirectoryEnd::Whole:
        if (directory.records.empty())
            problem = "holds no entries";
        break;
    case DirectoryEnd::NotOpened:
        problem = "cannot be read as a package: missing, unreadable, or no ZIP end record";
        break;
    case DirectoryEnd::Ambiguous:
        problem = "its end records can be read more than one way";
        break;
    case DirectoryEnd::UnreadableRecord:
        problem.Format("its central directory cannot be read past entry %d of %llu",
            static_cast<int>(directory.records.size()), static_cast<unsigned long long>(count));
        break;
    case DirectoryEnd::Miscounted:
        problem.Format("its central directory does not end where its end record says, or holds another "
                       "number of entries than the %llu it counts (%d read)",
            static_cast<unsigned long long>(count), static_cast<int>(directory.records.size()));
        break;
    }
    return problem;
}

} // namespace

int PackageReport::EntriesWithProblems() const
{
    // Leaves out `report.problem`, so 0 alone does not mean a whole package.
    return static_cast<int>(std::count_if(
        entries.begin(), entries.end(), [](const EntryReport& e) { return !e.problem.IsEmpty(); }));
}

PackageReport ReadPackage(const char* path, const char* password, ReadDepth depth,
    const std::function<void(const EntryReport&)>& onEntry, ReadProgress* progress)
{
    PackageReport report;
    const PackageDirectory directory = ReadPackageDirectory(path);
    std::uint64_t total = 0;
    for (const DirectoryRecord& record : directory.records) {
        EntryReport entry;
        entry.name = record.name;
        // The entry is not in the list yet, hence the 1: the first record becomes "(entry 1)".
        if (record.status != UNZ_OK)
            entry.name.Format("(entry %d)", static_cast<int>(report.entries.size()) + 1);
        entry.size = record.info.uncompressed_size;
        entry.packedSize = record.info.compressed_size;
        entry.crc = static_cast<std::uint32_t>(record.info.crc);
        entry.problem = NameRefusal(directory, record);
        total += entry.size;
        report.entries.push_back(entry);
    }
    ReadProgress unwatched;
    ReadProgress& counts = progress ? *progress : unwatched;
    counts.total = total;
    if (depth == ReadDepth::Data)
        CheckData(path, directory, password, report.entries, counts.done);
    // Called after the data checks, on the calling thread and in directory order. `onEntry` must
    // hold a function, since calling an empty `std::function` throws.
    for (const EntryReport& entry : report.entries)
        onEntry(entry);
    report.problem = DirectoryProblem(directory, directory.recordedCount);
    return report;
}
