#include "package_review.h"

#include "package_check.h"
#include "progress_line.h"
#include "total_size.h"
#include "watched_read.h"

#include <cstdint>
#include <cstdio>

ExitCode TestPackage(const CString& package, const PasswordChoice& password)
{
    ProgressLine progress;
    const PackageReport report = ReadPackageWatched(package, password.password, progress, "tested");
    progress.Clear();
    for (const EntryReport& entry : report.entries)
        if (!entry.problem.IsEmpty())
            std::fprintf(stderr, "qpkpack: %s: %s\n", entry.name.GetString(), entry.problem.GetString());
    if (!report.problem.IsEmpty()) {
        std::fprintf(stderr, "qpkpack: %s %s\n", package.GetString(), report.problem.GetString());
        return kFailed;
    }
    const int problems = report.EntriesWithProblems();
    const unsigned long long bytes = TotalSize(report.entries);
    const int entries = static_cast<int>(report.entries.size());
    if (problems != 0) {
        std::fprintf(stderr, "qpkpack: %s: %d of %d entries have problems (password: %s)\n",
            package.GetString(), problems, entries, password.origin.GetString());
        return kFailed;
    }
    std::printf("qpkpack: %s: %d entries, %llu bytes, all read whole with matching CRC-32 (password: %s)\n",
        package.GetString(), entries, bytes, password.origin.GetString());
    return kDone;
}

ExitCode ListPackage(const CString& package)
{
    std::printf("%14s %14s  %s\n", "size", "packed", "name");
    const PackageReport report = ReadPackage(package, "", ReadDepth::Records, [](const EntryReport& entry) {
        std::printf("%14llu %14llu  %s\n", static_cast<unsigned long long>(entry.size),
            static_cast<unsigned long long>(entry.packedSize), entry.name.GetString());
    });
    if (!report.problem.IsEmpty()) {
        std::fprintf(stderr, "qpkpack: %s %s\n", package.GetString(), report.problem.GetString());
        return kFailed;
    }
    std::printf("%14llu %14s  %d entries\n", static_cast<unsigned long long>(TotalSize(report.entries)), "",
        static_cast<int>(report.entries.size()));
    return kDone;
}
