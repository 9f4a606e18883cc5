#include "package_plan.h"

#include "names/entry_names.h"
#include "names/path_functions.h"

#include "base/files.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

CString FullPath(const char* path)
{
    char full[MAX_PATH];
    const DWORD length = ::GetFullPathNameA(path, MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? CString(full) : CString(path);
}

} // namespace

CString AsLauncherReads(CString name)
{
    // No byte of a double-byte character equals "/".
    char* text = name.GetBuffer(name.GetLength());
    for (char* c = text; *c; ++c)
        if (*c == '/')
            *c = '\\';
    name.ReleaseBuffer();
    return name;
}

CString SystemMessage(DWORD error)
{
    char text[512] = {};
    const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, text, sizeof text, nullptr);
    CString message(text, static_cast<int>(length));
    while (!message.IsEmpty()
        && (message.Right(1) == "\n" || message.Right(1) == "\r" || message.Right(1) == "."))
        message = message.Left(message.GetLength() - 1);
    if (message.IsEmpty())
        message.Format("system error %lu", static_cast<unsigned long>(error));
    return message;
}

PackagePlan::PackagePlan(const CString& packagePath, const std::atomic<bool>& interrupted)
    : packagePath_(FullPath(packagePath))
    , interrupted_(interrupted)
{
}

bool PackagePlan::AddFile(const char* path)
{
    if (interrupted_)
        return false;
    // The package may be written inside a folder being packed.
    if (FullPath(path).CompareNoCase(packagePath_) == 0)
        return true;
    const CString name = GetEntryNameForPath(path);
    if (!AcceptName(path, name))
        return false;
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return Fail("cannot read", path, SystemMessage(::GetLastError()));
    entries_.push_back({ path, name, DosTimeOf(path),
        (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, false });
    return true;
}

bool PackagePlan::AddFolderEntry(const char* folder)
{
    if (interrupted_)
        return false;
    CString name = GetEntryNameForPath(folder);
    if (!EndsWithSeparator(name) && name.Right(1) != "/")
        name += "/";
    if (!AcceptName(folder, name))
        return false;
    // The folder's own time: a search for the name with its trailing separator finds nothing.
    const CString path(folder);
    entries_.push_back(
        { path, name, DosTimeOf(EndsWithSeparator(path) ? path.Left(path.GetLength() - 1) : path), 0, true });
    return true;
}

std::uint32_t PackagePlan::DosTimeOf(const char* path)
{
    const ULONGLONG local = GetLocalWriteTime(path);
    FILETIME time { static_cast<DWORD>(local), static_cast<DWORD>(local >> 32) };
    WORD date = 0;
    WORD timeOfDay = 0;
    if (!::FileTimeToDosDateTime(&time, &date, &timeOfDay))
        return 0;
    return (static_cast<std::uint32_t>(date) << 16) | timeOfDay;
}

void PackagePlan::MakeReproducible(std::uint32_t dosDate)
{
    std::sort(entries_.begin(), entries_.end(),
        [](const PlannedEntry& a, const PlannedEntry& b) { return std::strcmp(a.name, b.name) < 0; });
    for (PlannedEntry& entry : entries_)
        entry.dosDate = dosDate;
}

bool PackagePlan::AddFolderContents(const char* folder)
{
    return skZipIO::AddFolderContents(folder) || Fail("cannot read the folder", folder);
}

bool PackagePlan::AcceptName(const char* path, const CString& name)
{
    const CString asRead = AsLauncherReads(name);
    const NameProblem problem = CheckEntryName(asRead, static_cast<unsigned long>(asRead.GetLength()));
    if (problem != NameProblem::None) {
        CString reason;
        reason.Format(
            "the launcher refuses its entry name '%s': %s", name.GetString(), NameProblemText(problem));
        return Fail("cannot add", path, reason);
    }
    const int clash = names_.Claim(asRead, static_cast<int>(sources_.size()));
    if (clash >= 0) {
        CString reason;
        reason.Format("its entry name '%s' names the same file or folder on Windows as the one of '%s'",
            name.GetString(), sources_[static_cast<std::size_t>(clash)].GetString());
        return Fail("cannot add", path, reason);
    }
    sources_.push_back(path);
    return true;
}

bool PackagePlan::Fail(const char* what, const char* path, const CString& reason)
{
    if (!failureReported_ && !interrupted_) {
        std::fprintf(
            stderr, "qpkpack: %s '%s'%s%s\n", what, path, reason.IsEmpty() ? "" : ": ", reason.GetString());
    }
    failureReported_ = true;
    return false;
}

bool PackagePlan::AddInput(const char* path)
{
    const CString full = FullPath(path);
    if (IsFolder(full))
        return AddFolderInput(EndsWithSeparator(full) ? full : full + "\\");
    return AddPath(full, GetFolderPart(full));
}

bool PackagePlan::AddFolderInput(const CString& folder)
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
