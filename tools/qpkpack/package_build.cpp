#include "package_build.h"

#include "package_writer.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

std::atomic<bool> g_interrupted{false};

BOOL WINAPI OnConsoleControl(DWORD)
{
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
    explicit TemporaryPackage(CString path) : path_(std::move(path)) {}
    ~TemporaryPackage()
    {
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

CString SystemMessage(DWORD error)
{
    char text[512] = {};
    const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                          text, sizeof text, nullptr);
    CString message(text, static_cast<int>(length));
    while (!message.IsEmpty() && (message.Right(1) == "\n" || message.Right(1) == "\r" || message.Right(1) == "."))
        message = message.Left(message.GetLength() - 1);
    if (message.IsEmpty())
        message.Format("system error %lu", static_cast<unsigned long>(error));
    return message;
}

std::uint64_t FileSize(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Reads the finished package back: every entry written must be listed.
bool PackageIsComplete(const char* path, int entries)
{
    skZipIO reader;
    if (!reader.OpenUnzip(path))
        return false;
    const int count = reader.GetEntryCount();
    reader.CloseUnzip();
    return count == entries;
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
    InterruptGuard interruptGuard;
    TemporaryPackage package(options.output + ".partial");
    PackageWriter writer(package.Path(), g_interrupted);
    writer.SetCompression(options.level, options.recurse);
    writer.SetPassword(password.password);

    std::printf("qpkpack: writing %s (deflate level %d, password: %s)\n", options.output.GetString(), options.level,
                password.origin.GetString());
    if (!writer.OpenZip(package.Path())) {
        std::fprintf(stderr, "qpkpack: cannot create '%s': %s\n", package.Path().GetString(),
                     SystemMessage(::GetLastError()).GetString());
        return kFailed;
    }
    const bool added = AddInputs(writer, options.inputs);
    writer.CloseZip();

    if (g_interrupted) {
        std::fprintf(stderr, "qpkpack: interrupted; no package written\n");
        return kInterrupted;
    }
    if (!added) {
        std::fprintf(stderr, "qpkpack: failed; no package written\n");
        return kFailed;
    }
    if (writer.Entries() == 0) {
        std::fprintf(stderr, "qpkpack: nothing to pack; no package written\n");
        return kFailed;
    }
    if (!PackageIsComplete(package.Path(), writer.Entries())) {
        std::fprintf(stderr, "qpkpack: the package could not be finished (disk full?); no package written\n");
        return kFailed;
    }
    if (!package.RenameTo(options.output)) {
        std::fprintf(stderr, "qpkpack: cannot write '%s': %s\n", options.output.GetString(),
                     SystemMessage(::GetLastError()).GetString());
        return kFailed;
    }
    std::printf("qpkpack: %s: %d entries, %llu bytes in, %llu bytes out\n", options.output.GetString(),
                writer.Entries(), static_cast<unsigned long long>(writer.BytesIn()),
                static_cast<unsigned long long>(FileSize(options.output)));
    return kDone;
}
