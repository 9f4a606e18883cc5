/*
 * Writes the package under the output name plus `.partial`, reads it back, compares it entry by
 * entry with the writer's own record and only then renames it. Each early return of BuildPackage
 * runs the destructor of TemporaryPackage, which deletes the temporary file, so a package already
 * at the output path stays as it was until the rename. The console handler does no more than raise
 * g_interrupted; the writer is handed that flag, and BuildPackage tests it after packing and again
 * after the read-back.
 */
#include "package_build.h"

#include "package_check.h"
#include "package_writer.h"
#include "progress_line.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Windows calls the console handler on a thread of its own while the main thread reads the flag,
// hence the atomic. Once raised it stays raised, which suits a process that makes one package.
std::atomic<bool> g_interrupted { false };

BOOL WINAPI OnConsoleControl(DWORD)
{
    g_interrupted = true;
    // TRUE marks the event as handled; with FALSE, Ctrl+C would go on to the default handler,
    // which ends the process without running destructors.
    return TRUE;
}

// Ctrl+C and Ctrl+Break stop the run between two entries instead of killing it mid-write.
class InterruptGuard {
public:
    InterruptGuard() { ::SetConsoleCtrlHandler(OnConsoleControl, TRUE); }
    ~InterruptGuard() { ::SetConsoleCtrlHandler(OnConsoleControl, FALSE); }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;
};

// The package under construction: deleted unless it was renamed into place.
class TemporaryPackage {
public:
    explicit TemporaryPackage(CString path)
        : path_(std::move(path))
    {
    }
    ~TemporaryPackage()
    {
        if (!renamed_)
            ::DeleteFileA(path_);
    }
    // A copy's destructor would delete the file while the original was still using it.
    TemporaryPackage(const TemporaryPackage&) = delete;
    TemporaryPackage& operator=(const TemporaryPackage&) = delete;

    const CString& Path() const { return path_; }
    bool RenameTo(const char* target)
    {
        // Without MOVEFILE_COPY_ALLOWED the move has to stay on one volume, which holds because
        // the temporary name is the output name with a suffix. If it fails, `renamed_` stays false
        // and the destructor removes the file.
        renamed_ = ::MoveFileExA(path_, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
        return renamed_;
    }

private:
    CString path_;
    bool renamed_ = false;
};

std::uint64_t FileSize(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return 0;
    // The size arrives in two 32-bit halves: high 1 and low 5 make 4294967301.
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Where the package as read back differs from what was written; empty when every entry came back whole.
CString ReadBackDifference(const PackageReport& report, const std::vector<WrittenEntry>& written)
{
    CString difference;
    if (!report.problem.IsEmpty())
        return report.problem;
    // Equal counts keep `report.entries[i]` in range below. The pairing by index also relies on
    // the entries being read in the order they were written.
    if (report.entries.size() != written.size()) {
        difference.Format("%d entries read back, %d written", static_cast<int>(report.entries.size()),
            static_cast<int>(written.size()));
        return difference;
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        const EntryReport& read = report.entries[i];
        const WrittenEntry& wrote = written[i];
        if (!read.problem.IsEmpty())
            return read.name + ": " + read.problem;
        // The writer's name may hold `/` where the reader reports `\`, so `a/b.txt` is compared as
        // `a\b.txt`. Comparing size and CRC-32 with the writer's record also catches an entry that
        // is consistent in itself but is not what was written.
        if (read.name != AsLauncherReads(wrote.name) || read.size != wrote.size || read.crc != wrote.crc) {
            difference.Format("'%s' (%llu bytes, CRC-32 %08lx) read back as '%s' (%llu bytes, CRC-32 %08lx)",
                wrote.name.GetString(), static_cast<unsigned long long>(wrote.size),
                static_cast<unsigned long>(wrote.crc), read.name.GetString(),
                static_cast<unsigned long long>(read.size), static_cast<unsigned long>(read.crc));
            return difference;
        }
    }
    return difference;
}

ExitCode Interrupted()
{
    std::fprintf(stderr, "qpkpack: interrupted; no package written\n");
    return kInterrupted;
}

bool AddInputs(PackageWriter& writer, const CStringArray& inputs)
{
    for (int i = 0; i < inputs.GetSize(); ++i)
        if (!writer.AddInput(inputs[i]))
            return false;
    return true;
}

} // namespace

ExitCode BuildPackage(const Options& options, const PasswordChoice& password)
{
    // Constructed first and so destroyed last: a Ctrl+C during the clean-up still only raises the
    // flag.
    InterruptGuard interruptGuard;
    ProgressLine progress;
    // Declared before the writer so that the writer is destroyed first and the file is deleted
    // after it.
    TemporaryPackage package(options.output + ".partial");
    PackageWriter writer(package.Path(), g_interrupted, progress);
    writer.SetCompression(options.level, options.recurse);
    writer.SetPassword(password.password);

    std::printf("qpkpack: writing %s (deflate level %d, password: %s)\n", options.output.GetString(),
        options.level, password.origin.GetString());
    if (!writer.OpenZip(package.Path())) {
        std::fprintf(stderr, "qpkpack: cannot create '%s': %s\n", package.Path().GetString(),
            SystemMessage(::GetLastError()).GetString());
        return kFailed;
    }
    const bool added = AddInputs(writer, options.inputs);
    progress.Show("qpkpack: finishing", package.Path(), true);
    // The archive is closed after a failure as well, and in any case before ReadPackage opens the
    // file by its name.
    writer.CloseZip();
    progress.Clear();

    // Tested before `added`, because an interrupt also makes AddInputs return false and would
    // otherwise end with exit code 1 instead of 3.
    if (g_interrupted)
        return Interrupted();
    if (!added) {
        std::fprintf(stderr, "qpkpack: failed; no package written\n");
        return kFailed;
    }
    if (writer.GetLastFailure().archiveError != 0) {
        std::fprintf(stderr, "qpkpack: cannot finish '%s': %s; no package written\n",
            package.Path().GetString(), SystemMessage(writer.GetLastFailure().archiveError).GetString());
        return kFailed;
    }
    // Packing can succeed without an entry, since AddFile skips the package itself and returns
    // true.
    if (writer.Written().empty()) {
        std::fprintf(stderr, "qpkpack: nothing to pack; no package written\n");
        return kFailed;
    }
    const int total = static_cast<int>(writer.Written().size());
    int checked = 0;
    const PackageReport report
        = ReadPackage(package.Path(), password.password, ReadDepth::Data, [&](const EntryReport& entry) {
              CString done;
              done.Format("qpkpack: checked %d/%d", ++checked, total);
              progress.Show(done, entry.name);
          });
    progress.Clear();
    // An interrupt during the read-back takes effect here, while the file still has its temporary
    // name.
    if (g_interrupted)
        return Interrupted();
    const CString difference = ReadBackDifference(report, writer.Written());
    if (!difference.IsEmpty()) {
        std::fprintf(stderr, "qpkpack: the package does not read back as written: %s; no package written\n",
            difference.GetString());
        return kFailed;
    }
    if (!package.RenameTo(options.output)) {
        std::fprintf(stderr, "qpkpack: cannot write '%s': %s\n", options.output.GetString(),
            SystemMessage(::GetLastError()).GetString());
        return kFailed;
    }
    std::printf("qpkpack: %s: %d entries, %llu bytes in, %llu bytes out, each read back whole\n",
        options.output.GetString(), total, static_cast<unsigned long long>(writer.BytesIn()),
        static_cast<unsigned long long>(FileSize(options.output)));
    return kDone;
}
