/*
 * Runs a pack from the chosen settings to the finished package: plan the entries, write them to a
 * `.partial` file, read that file back, compare, and rename it over the target. A stage that fails
 * returns at once, and the destructor of `TemporaryPackage` then deletes the partial file.
 * `g_interrupted` is shared by the console handler, the plan and the packing, and is tested after
 * planning, packing and reading back, ahead of each one's own result. The list of `WrittenEntry`
 * filled while packing is what the read-back is compared with.
 */
#include "package_build.h"

#include "package_check.h"
#include "package_file.h"
#include "package_plan.h"
#include "parallel_pack.h"
#include "progress_line.h"
#include "reproducible_time.h"
#include "total_size.h"
#include "watched_read.h"

#include <windows.h>
#include <zip.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Atomic because Windows calls the console handler on a thread of its own.
std::atomic<bool> g_interrupted { false };

BOOL WINAPI OnConsoleControl(DWORD)
{
    // Only the flag is set here; returning TRUE keeps the default handler, which would end the
    // process on Ctrl+C, from running.
    g_interrupted = true;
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
        // A failed rename leaves `renamed_` false, so the partial file goes then too.
        if (!renamed_)
            ::DeleteFileA(path_);
    }
    TemporaryPackage(const TemporaryPackage&) = delete;
    TemporaryPackage& operator=(const TemporaryPackage&) = delete;

    const CString& Path() const { return path_; }
    bool RenameTo(const char* target)
    {
        renamed_ = ::MoveFileExA(path_, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
        return renamed_;
    }

private:
    CString path_;
    bool renamed_ = false;
};

std::uint64_t FileSize(const char* path)
{
    // Gives 0 on failure, which only affects the closing summary. A high part of 1 and a low part
    // of 5 make 4294967301.
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Where the package as read back differs from what was written; empty when every entry came back whole.
CString ReadBackDifference(const PackageReport& report, const std::vector<WrittenEntry>& written)
{
    CString difference;
    // The first difference found is returned: a problem of the whole package, then the count, then
    // the entries in order.
    if (!report.problem.IsEmpty())
        return report.problem;
    // The counts must agree before the loop, which uses one index for both lists.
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
    // The partial file still exists at this point; it goes when `BuildPackage` returns.
    std::fprintf(stderr, "qpkpack: interrupted; no package written\n");
    return kInterrupted;
}

bool AddInputs(PackagePlan& plan, const CStringArray& inputs)
{
    for (int i = 0; i < inputs.GetSize(); ++i)
        if (!plan.AddInput(inputs[i]))
            return false;
    return true;
}

struct ZipWriterTraits {
    using Type = zipFile;
    static Type Invalid() { return nullptr; }
    // Covers early exits; the result of `zipClose` is dropped here, so the normal path closes by
    // hand.
    static void Close(Type writer) { zipClose(writer, nullptr); }
};

// Packs the plan into the package; false, having said why, when it could not. The package is closed.
bool WritePackage(const std::vector<PlannedEntry>& entries, const PackSettings& settings, PackageFile& file,
    const CString& path, ProgressLine& progress, std::vector<WrittenEntry>& written)
{
    fw::UniqueHandle<ZipWriterTraits> writer(
        zipOpen2_64(path, APPEND_STATUS_CREATE, nullptr, &file.Operations()));
    if (!writer.IsValid()) {
        // With no error recorded in `file`, the failure is put down to memory.
        std::fprintf(stderr, "qpkpack: cannot write '%s': %s\n", path.GetString(),
            SystemMessage(file.Error() != 0 ? file.Error() : ERROR_NOT_ENOUGH_MEMORY).GetString());
        return false;
    }
    PackFailure failure;
    const bool packed = PackEntries(entries, settings,
        { writer.Get(), file, path + ".scratch", g_interrupted, progress }, written, failure);
    progress.Show("qpkpack: finishing", path, true);
    if (packed)
        file.Finishing(written.size());
    // Closing writes the central directory and can fail, so its result is kept. `Release` gives
    // the handle up first, or the destructor would close it a second time. This runs after failed
    // packing too, before the partial file is deleted.
    const int closed = zipClose(writer.Release(), nullptr);
    progress.Clear();
    if (!packed) {
        // Without a `what` nothing is said here; `BuildPackage` still reports the run as
        // interrupted or failed.
        if (failure.what)
            std::fprintf(stderr, "qpkpack: %s '%s': %s\n", failure.what, failure.path.GetString(),
                SystemMessage(failure.error).GetString());
        return false;
    }
    // An error recorded in `file` counts even when the library reports success.
    if (closed != ZIP_OK || file.Error() != 0) {
        std::fprintf(stderr, "qpkpack: cannot finish '%s': %s\n", path.GetString(),
            SystemMessage(file.Error() != 0 ? file.Error() : ERROR_WRITE_FAULT).GetString());
        return false;
    }
    return true;
}

} // namespace

ExitCode BuildPackage(const Options& options, const PasswordChoice& password)
{
    bool reproducible = false;
    std::uint32_t fixedTime = 0;
    CString error;
    // Settled before the partial file is created, so a refused time leaves nothing behind.
    if (!ChooseReproducibleTime(options.reproducible, reproducible, fixedTime, error)) {
        std::fprintf(stderr, "qpkpack: %s\n", error.GetString());
        return kFailed;
    }
    InterruptGuard interruptGuard;
    ProgressLine progress;
    TemporaryPackage package(options.output + ".partial");
    std::printf("qpkpack: writing %s (deflate level %d%s, password: %s)\n", options.output.GetString(),
        options.level, reproducible ? ", reproducible" : "", password.origin.GetString());
    // Declared after `package`, so it is destroyed first and the partial file is deleted only
    // after that.
    PackageFile file;
    if (!file.Create(package.Path())) {
        std::fprintf(stderr, "qpkpack: cannot create '%s': %s\n", package.Path().GetString(),
            SystemMessage(::GetLastError()).GetString());
        return kFailed;
    }
    // Every name is checked before the package holds a byte.
    PackagePlan plan(package.Path(), g_interrupted);
    plan.SetCompression(options.level, options.recurse);
    const bool planned = AddInputs(plan, options.inputs);
    // Tested before `planned`, so that an interrupted planning stage is not reported as a failure.
    if (g_interrupted)
        return Interrupted();
    if (!planned) {
        std::fprintf(stderr, "qpkpack: failed; no package written\n");
        return kFailed;
    }
    if (plan.Entries().empty()) {
        std::fprintf(stderr, "qpkpack: nothing to pack; no package written\n");
        return kFailed;
    }
    if (reproducible)
        plan.MakeReproducible(fixedTime);
    const PackSettings settings { options.level, password.password, reproducible };
    std::vector<WrittenEntry> written;
    written.reserve(plan.Entries().size());
    const bool packed = WritePackage(plan.Entries(), settings, file, package.Path(), progress, written);
    if (g_interrupted)
        return Interrupted();
    if (!packed) {
        std::fprintf(stderr, "qpkpack: failed; no package written\n");
        return kFailed;
    }
    // Reads the package by its path once the writer is closed, still under the temporary name.
    const PackageReport report = ReadPackageWatched(package.Path(), password.password, progress, "checked");
    progress.Clear();
    if (g_interrupted)
        return Interrupted();
    // From here on an interrupt no longer stops the run.
    const CString difference = ReadBackDifference(report, written);
    if (!difference.IsEmpty()) {
        std::fprintf(stderr, "qpkpack: the package does not read back as written: %s; no package written\n",
            difference.GetString());
        return kFailed;
    }
    // Only a package that matched gets this far; this is the first step that replaces a package
    // already at the output path.
    if (!package.RenameTo(options.output)) {
        std::fprintf(stderr, "qpkpack: cannot write '%s': %s\n", options.output.GetString(),
            SystemMessage(::GetLastError()).GetString());
        return kFailed;
    }
    std::printf("qpkpack: %s: %d entries, %llu bytes in, %llu bytes out, each read back whole\n",
        options.output.GetString(), static_cast<int>(written.size()),
        static_cast<unsigned long long>(TotalSize(written)),
        static_cast<unsigned long long>(FileSize(options.output)));
    return kDone;
}
