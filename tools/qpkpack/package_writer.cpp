#include "package_writer.h"

#include "archive/path_functions.h"

#include "framework/cfilefind.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

std::uint64_t FileSize(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

CString FullPath(const char* path)
{
    char full[MAX_PATH];
    const DWORD length = ::GetFullPathNameA(path, MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? CString(full) : CString(path);
}

} // namespace

PackageWriter::PackageWriter(const CString& packagePath, const std::atomic<bool>& interrupted)
    : packagePath_(FullPath(packagePath)), interrupted_(interrupted)
{
}

bool PackageWriter::AddFile(const char* path)
{
    if (interrupted_)
        return false;
    // The package may be written inside a folder being packed.
    if (FullPath(path).CompareNoCase(packagePath_) == 0)
        return true;
    const CString name = GetEntryNameForPath(path);
    if (!skZipIO::AddFile(path))
        return Fail("cannot add", path);
    ++entries_;
    const std::uint64_t size = FileSize(path);
    bytesIn_ += size;
    std::printf("  %s (%llu bytes)\n", name.GetString(), static_cast<unsigned long long>(size));
    return true;
}

bool PackageWriter::AddFolderEntry(const char* folder)
{
    if (interrupted_)
        return false;
    const CString name = GetEntryNameForPath(folder);
    if (!skZipIO::AddFolderEntry(folder))
        return Fail("cannot add the folder", folder);
    ++entries_;
    std::printf("  %s\n", name.GetString());
    return true;
}

bool PackageWriter::AddFolderContents(const char* folder)
{
    return skZipIO::AddFolderContents(folder) || Fail("cannot read the folder", folder);
}

bool PackageWriter::Fail(const char* what, const char* path)
{
    if (!failureReported_ && !interrupted_)
        std::fprintf(stderr, "qpkpack: %s '%s'\n", what, path);
    failureReported_ = true;
    return false;
}

bool PackageWriter::AddInput(const char* path)
{
    const CString full = FullPath(path);
    if (IsFolder(full))
        return AddFolderInput(EndsWithSeparator(full) ? full : full + "\\");
    return AddPath(full, GetFolderPart(full));
}

bool PackageWriter::AddFolderInput(const CString& folder)
{
    CFileFind finder;
    if (!finder.FindFile(folder + "*"))
        return Fail("cannot read the folder", folder);
    for (bool more = true; more;) {
        more = finder.FindNextFile();
        if (IsExcludedName(finder.GetFileName()))
            continue;
        if (!AddPath(finder.GetFilePath(), folder))
            return false;
    }
    return true;
}
