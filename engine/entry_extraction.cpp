#include "engine/entry_extraction.h"

#include "engine/extraction_steps.h"
#include "base/mbcs.h"
#include "base/unique_handle.h"
#include "names/path_functions.h"
#include "zipformat/local_header.h"
#include "zipformat/package_reader.h"

#include <unzip.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using fw::UniqueStdFile;

// The system's error behind the C library's last failed file call. The run time keeps it apart from
// GetLastError, which its own clean-up may overwrite. A write that stored less than it was given without
// a system error met a full disk (Wine's writes end so).
long WriteCallError()
{
    if (_doserrno != 0)
        return static_cast<long>(_doserrno);
    return ERROR_DISK_FULL;
}

// Opens the entry's file for writing; in CreateNew mode a name that leads to an existing file (another
// entry's under its short alias, or one that appeared in the meantime) is refused, never truncated.
std::FILE* CreateEntryFile(const char* path, EntryFileMode mode, DWORD& error)
{
    const DWORD disposition = mode == EntryFileMode::CreateNew ? CREATE_NEW : CREATE_ALWAYS;
    fw::UniqueFileHandle handle(::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) {
        error = ::GetLastError();
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle.Get()), _O_BINARY | _O_WRONLY);
    if (descriptor == -1) {
        error = ERROR_TOO_MANY_OPEN_FILES;
        return nullptr;
    }
    handle.Release();
    std::FILE* file = _fdopen(descriptor, "wb");
    if (!file) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        _close(descriptor);
    }
    return file;
}

// Copies the entry's data into the file; false with the reason when it did not arrive whole.
bool CopyEntryData(const ArchiveRead& archive, const char* password, const EntryRecord& record,
    std::uint64_t dataStart, std::FILE* file, std::uint64_t pipelinedFrom, const volatile LONG* stop,
    ExtractionFailure& failure)
{
    // The run time keeps the system's error per thread, and a pipelined copy writes on a thread of its own.
    long writeError = 0;
    const auto write = [file, stop, &writeError](const char* data, unsigned size) {
        if (stop && *stop != 0) {
            writeError = ERROR_CANCELLED;
            return false;
        }
        _doserrno = 0;
        if (std::fwrite(data, 1, size, file) == size)
            return true;
        writeError = WriteCallError();
        return false;
    };
    int zipStatus = UNZ_OK;
    switch (CopyEntry(archive, password, record, dataStart, write, &zipStatus, pipelinedFrom)) {
    case EntryCopy::Complete:
        return true;
    case EntryCopy::NotOpened:
        return Fail(failure, ExtractionStep::OpenData, ErrorSource::Zip, zipStatus);
    case EntryCopy::ReadFailed:
        return zipStatus == UNZ_OK ? Fail(failure, ExtractionStep::ShortData)
                                   : Fail(failure, ExtractionStep::ReadData, ErrorSource::Zip, zipStatus);
    case EntryCopy::WriteFailed:
        return Fail(failure, ExtractionStep::WriteData, ErrorSource::Win32, writeError);
    case EntryCopy::CrcMismatch:
        return Fail(failure, ExtractionStep::CheckCrc, ErrorSource::Zip, UNZ_CRCERROR);
    }
    return Fail(failure, ExtractionStep::ReadData);
}

} // namespace

bool ExtractRecordEntry(const EntryRecord& record, CFile& archive, const char* password, const char* folder,
    EntryFileMode mode, ExtractionFailure& failure, std::uint64_t pipelinedFrom, const volatile LONG* stop)
{
    const CString name(record.name);
    failure.entry = name;
    const NameProblem problem = CheckEntryName(name, record.storedNameSize);
    if (problem != NameProblem::None)
        return Fail(failure, ExtractionStep::CheckName, ErrorSource::Name, static_cast<long>(problem));
    const ArchiveRead read = FileArchiveRead(archive);
    const std::optional<std::uint64_t> dataStart = CheckLocalHeader(read, record);
    if (!dataStart)
        return Fail(failure, ExtractionStep::MatchLocalHeader, ErrorSource::Zip, UNZ_BADZIPFILE);
    const CString outputPath = CString(folder) + name;
    const bool foldersMade = CreatePathFolders(outputPath);
    const DWORD foldersError = foldersMade ? ERROR_SUCCESS : ::GetLastError();
    if (fw::EndsWithSeparator(name))
        return foldersMade || Fail(failure, ExtractionStep::MakeFolders, ErrorSource::Win32, foldersError);
    try {
        DWORD createError = 0;
        UniqueStdFile file(CreateEntryFile(outputPath, mode, createError));
        if (!file)
            return Fail(
                failure, ExtractionStep::MakeFile, ErrorSource::Win32, static_cast<long>(createError));
        // Buffered bytes reach the disk only at the flush: a full disk may show only there. Flushed apart,
        // because some run times lose an error of the flush that closing does.
        bool written
            = CopyEntryData(read, password, record, *dataStart, file.Get(), pipelinedFrom, stop, failure);
        if (std::fflush(file.Get()) != 0 && written)
            written = Fail(failure, ExtractionStep::WriteData, ErrorSource::Win32, WriteCallError());
        // Stamped after the last byte went out, failed entries too, so that closing changes no time.
        if (mode == EntryFileMode::ReplaceWithEntryTime)
            SetFileTimesFromDos(
                reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.Get()))), record.dosDate);
        if (!written)
            return false;
        if (std::fclose(file.Release()) != 0)
            return Fail(failure, ExtractionStep::WriteData, ErrorSource::Win32, WriteCallError());
        return true;
    } catch (const std::bad_alloc&) {
        return Fail(failure, ExtractionStep::None, ErrorSource::Win32, ERROR_OUTOFMEMORY);
    }
}

void SetFileTimesFromDos(HANDLE file, unsigned long dosDate)
{
    FILETIME local {};
    FILETIME universal {};
    if (!::DosDateTimeToFileTime(HIWORD(dosDate), LOWORD(dosDate), &local)
        || !::LocalFileTimeToFileTime(&local, &universal))
        return;
    ::SetFileTime(file, &universal, &universal, &universal);
}
