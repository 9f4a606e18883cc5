#include "package_writer.h"

#include "names/entry_names.h"
#include "names/path_functions.h"

#include "framework/files.h"

#include <windows.h>

#include <cstdio>

namespace {

CString FullPath(const char* path)
{
    char full[MAX_PATH];
    const DWORD length = ::GetFullPathNameA(path, MAX_PATH, full, nullptr);
    // GetFullPathNameA returns 0 on failure and the size it needs when the buffer is too small, so
    // only a length from 1 to 259 is a result. Otherwise the path is kept as given.
    return length > 0 && length < MAX_PATH ? CString(full) : CString(path);
}

} // namespace

// One byte replaces another, so the length stays the same and the text can be changed in place:
// `a/b/c.txt` becomes `a\b\c.txt`. The parameter is a copy, which leaves the caller's name alone.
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
    // Without FORMAT_MESSAGE_IGNORE_INSERTS, placeholders such as %1 in a system text would call
    // for arguments, and none are passed.
    const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, text, sizeof text, nullptr);
    CString message(text, static_cast<int>(length));
    // System texts usually end in a period and a line break, which would split the longer message
    // they are put into.
    while (!message.IsEmpty()
        && (message.Right(1) == "\n" || message.Right(1) == "\r" || message.Right(1) == "."))
        message = message.Left(message.GetLength() - 1);
    if (message.IsEmpty())
        message.Format("system error %lu", static_cast<unsigned long>(error));
    return message;
}

PackageWriter::PackageWriter(
    const CString& packagePath, const std::atomic<bool>& interrupted, ProgressLine& progress)
    : packagePath_(FullPath(packagePath))
    , interrupted_(interrupted)
    , progress_(progress)
{
}

bool PackageWriter::AddFile(const char* path)
{
    if (interrupted_)
        return false;
    // The package may be written inside a folder being packed.
    if (FullPath(path).CompareNoCase(packagePath_) == 0)
        return true;
    CString count;
    // The shift drops the remainder: 3000000 bytes show as 2 MB.
    count.Format("qpkpack: %d entries, %llu MB in; adding", static_cast<int>(written_.size()),
        static_cast<unsigned long long>(bytesIn_ >> 20));
    const CString name = GetEntryNameForPath(path);
    progress_.Show(count, name);
    // When AcceptName has already reported its refusal, the Fail inside FailAdding prints nothing
    // more and just supplies the false.
    return (AcceptName(path, name) && skZipIO::AddFile(path)) || FailAdding(path);
}

bool PackageWriter::WriteEntry(CFile* source, std::uint32_t crc)
{
    WrittenEntry entry { GetCurrentName(), 0, crc };
    try {
        // The size is what remains from the current position, taken before the base class reads
        // the source and moves that position.
        entry.size = source->GetLength() - source->GetPosition();
    } catch (const CFileException&) {
        // The writer below meets the same failure and says so.
    }
    if (!skZipIO::WriteEntry(source, crc))
        return false;
    written_.push_back(entry);
    bytesIn_ += entry.size;
    return true;
}

bool PackageWriter::AddFolderEntry(const char* folder)
{
    if (interrupted_)
        return false;
    CString name = GetEntryNameForPath(folder);
    // The check has to see the name as a folder's, so `docs` becomes `docs/`; a name that already
    // ends in either separator is left alone.
    if (!EndsWithSeparator(name) && name.Right(1) != "/")
        name += "/";
    if (!AcceptName(folder, name) || !skZipIO::AddFolderEntry(folder))
        return FailAdding(folder);
    written_.push_back({ GetCurrentName(), 0, 0 });
    return true;
}

bool PackageWriter::AddFolderContents(const char* folder)
{
    return skZipIO::AddFolderContents(folder) || Fail("cannot read the folder", folder);
}

bool PackageWriter::AcceptName(const char* path, const CString& name)
{
    const CString asRead = AsLauncherReads(name);
    const NameProblem problem = CheckEntryName(asRead, static_cast<unsigned long>(asRead.GetLength()));
    if (problem != NameProblem::None) {
        CString reason;
        reason.Format(
            "the launcher refuses its entry name '%s': %s", name.GetString(), NameProblemText(problem));
        return Fail("cannot add", path, reason);
    }
    // The number claimed is the index that push_back below gives this path, so a clash leads back
    // to the earlier source. `names_` and `sources_` must therefore grow together: with two paths
    // accepted, the third claims 2.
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

bool PackageWriter::FailAdding(const char* path)
{
    const skZipIOFailure failure = GetLastFailure();
    // An archive error outranks a source error, and with neither recorded the message gives no
    // reason.
    if (failure.archiveError != 0)
        return Fail("cannot write the package while adding", path, SystemMessage(failure.archiveError));
    if (failure.sourceError != 0)
        return Fail("cannot read", path, SystemMessage(failure.sourceError));
    return Fail("cannot add", path);
}

bool PackageWriter::Fail(const char* what, const char* path, const CString& reason)
{
    // One failure can pass through Fail several times on its way out, so only the first call
    // prints. After an interrupt it stays silent, because BuildPackage reports that itself.
    if (!failureReported_ && !interrupted_) {
        progress_.Clear();
        std::fprintf(
            stderr, "qpkpack: %s '%s'%s%s\n", what, path, reason.IsEmpty() ? "" : ": ", reason.GetString());
    }
    failureReported_ = true;
    return false;
}

bool PackageWriter::AddInput(const char* path)
{
    const CString full = FullPath(path);
    // A drive root such as `C:\` already ends in a separator; other folders get one, since
    // AddFolderInput appends `*` directly.
    if (IsFolder(full))
        return AddFolderInput(EndsWithSeparator(full) ? full : full + "\\");
    // The file's own folder serves as the base, which puts the entry at the package's root.
    return AddPath(full, GetFolderPart(full));
}

bool PackageWriter::AddFolderInput(const CString& folder)
{
    CFileFind finder;
    if (!finder.FindFile(folder + "*"))
        return Fail("cannot read the folder", folder);
    for (bool more = true; more;) {
        // FindNextFile loads an entry and tells whether another follows, so the entry loaded by
        // the call that returns false still has to be added; `more` is tested only afterwards.
        more = finder.FindNextFile();
        if (IsExcludedName(finder.GetFileName()))
            continue;
        if (!AddPath(finder.GetFilePath(), folder))
            return false;
    }
    return true;
}
