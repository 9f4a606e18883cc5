#pragma once
// The planned entries packed on every core into the open package, in their order: workers read, deflate
// and (for entries of one piece) encrypt pieces; this thread writes them, with the progress. Stops between
// two pieces once an interruption was asked for.
#include "package_file.h"
#include "package_plan.h"
#include "piece_packing.h"
#include "progress_line.h"

#include <zip.h>

#include <atomic>
#include <vector>

// Why packing stopped short; `what` is null when it was interrupted.
struct PackFailure {
    const char* what = nullptr; // "cannot read", "cannot pack", "cannot write the package while adding"
    CString path;
    DWORD error = 0;
};

struct PackRun {
    zipFile writer;
    const PackageFile& package; // the file behind the writer, which knows why a write failed
    CString scratchPath; // where the pieces of a long entry wait
    const std::atomic<bool>& interrupted;
    ProgressLine& progress;
};

[[nodiscard]] bool PackEntries(const std::vector<PlannedEntry>& entries, const PackSettings& settings,
    const PackRun& run, std::vector<WrittenEntry>& written, PackFailure& failure);
