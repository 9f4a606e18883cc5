#include "archive/zip_io_ex.h"

#include "archive/entry_name.h"
#include "archive/path_functions.h"
#include "archive/reader_functions.h"

#include "framework/cstring.h"
#include "framework/mbcs.h"
#include "framework/unique_handle.h"

#include <unzip.h>

#include <cstdio>
#include <cstdlib>
#include <new>

struct skZipIOExState {
    unzFile reader = nullptr;
    CString password;
    // Number of the entry the reader stands on; -1 when not known.
    int current = -1;
    ExtractionFailure failure;
    // Records why the current step failed; always false.
    bool Fail(ExtractionStep step, ErrorSource source = ErrorSource::None, long code = 0)
    {
        failure.step = step;
        failure.source = source;
        failure.code = code;
        return false;
    }
};

namespace {

struct StdFileTraits {
    using Type = std::FILE*;
    static Type Invalid() { return nullptr; }
    static void Close(Type file) { std::fclose(file); }
};
using UniqueStdFile = fw::UniqueHandle<StdFileTraits>;

// The system's error behind the C library's last failed file call. The run time keeps it apart from
// GetLastError, which its own clean-up may overwrite. A write that stored less than it was given without
// a system error met a full disk (Wine's writes end so).
long FileCallError(bool writing)
{
    if (_doserrno != 0)
        return static_cast<long>(_doserrno);
    return writing ? ERROR_DISK_FULL : 0;
}

} // namespace

skZipIOEx::skZipIOEx() : state_(std::make_unique<skZipIOExState>()) {}

skZipIOEx::~skZipIOEx()
{
    // Callers close first; closing here only keeps a forgotten reader from leaking.
    Close();
}

void skZipIOEx::SetPassword(const char* password)
{
    state_->password = password;
}

bool skZipIOEx::Open(const char* packagePath)
{
    Close();
    state_->reader = unzOpen64(packagePath);
    state_->current = -1;
    return state_->reader != nullptr;
}

int skZipIOEx::GetEntryCount()
{
    state_->current = -1;
    return CountEntries(state_->reader);
}

void skZipIOEx::Close()
{
    if (state_->reader)
        unzClose(state_->reader);
    state_->reader = nullptr;
}

bool skZipIOEx::ExtractIndex(int index, const char* folder)
{
    unzFile reader = state_->reader;
    state_->failure.entry[0] = '\0';
    if (index < 0 || !reader)
        return state_->Fail(ExtractionStep::OpenPackage);
    // The directory is walked forward only: a reader already at or before the entry steps on from there
    // instead of reading every record from the first again.
    int& current = state_->current;
    if (current < 0 || current > index) {
        current = -1;
        const int status = unzGoToFirstFile(reader);
        if (status != UNZ_OK)
            return state_->Fail(ExtractionStep::ReadRecord, ErrorSource::Zip, status);
        current = 0;
    }
    // A record that cannot be read answers the end of the list at the following step, which leaves the
    // reader where it stood.
    for (; current < index; ++current)
        if (unzGoToNextFile(reader) == UNZ_END_OF_LIST_OF_FILE)
            return state_->Fail(ExtractionStep::ReadRecord, ErrorSource::Zip, UNZ_END_OF_LIST_OF_FILE);
    return ExtractCurrent(folder);
}

bool skZipIOEx::ExtractCurrent(const char* folder)
{
    unz_file_info64 info{};
    CString name;
    state_->failure.entry[0] = '\0';
    if (!state_->reader)
        return state_->Fail(ExtractionStep::OpenPackage);
    const int recordStatus = ReadCurrentRecord(state_->reader, info, name);
    if (recordStatus != UNZ_OK)
        return state_->Fail(ExtractionStep::ReadRecord, ErrorSource::Zip, recordStatus);
    ::lstrcpynA(state_->failure.entry, name, kEntryNameBufferSize);
    if (!IsSafeEntryName(name, info.size_filename))
        return state_->Fail(ExtractionStep::CheckName);
    const CString outputPath = CString(folder) + name;
    const bool foldersMade = CreatePathFolders(outputPath);
    if (fw::mbcs::EndsWith(name, name.GetLength(), '\\'))
        return foldersMade || state_->Fail(ExtractionStep::MakeFolders, ErrorSource::Win32, ::GetLastError());
    _doserrno = 0;
    UniqueStdFile file(std::fopen(outputPath, "wb"));
    if (!file)
        return state_->Fail(ExtractionStep::MakeFile, ErrorSource::Win32, FileCallError(false));
    try {
        const auto write = [&file](const char* data, unsigned size) {
            return std::fwrite(data, 1, size, file.Get()) == size;
        };
        int zipStatus = UNZ_OK;
        switch (
            CopyCurrentEntry(state_->reader, state_->password, info.uncompressed_size, write, &zipStatus)) {
        case EntryCopy::Complete:
            break;
        case EntryCopy::NotOpened:
            return state_->Fail(ExtractionStep::OpenData, ErrorSource::Zip, zipStatus);
        case EntryCopy::ReadFailed:
            return zipStatus == UNZ_OK ? state_->Fail(ExtractionStep::ShortData)
                                       : state_->Fail(ExtractionStep::ReadData, ErrorSource::Zip, zipStatus);
        case EntryCopy::WriteFailed:
            return state_->Fail(ExtractionStep::WriteData, ErrorSource::Win32, FileCallError(true));
        case EntryCopy::CrcMismatch:
            return state_->Fail(ExtractionStep::CheckCrc, ErrorSource::Zip, UNZ_CRCERROR);
        }
        // Buffered bytes reach the disk only now: a full disk may show only here. Flushed apart, because
        // some run times lose an error of the flush that closing does.
        if (std::fflush(file.Get()) != 0 || std::fclose(file.Release()) != 0)
            return state_->Fail(ExtractionStep::WriteData, ErrorSource::Win32, FileCallError(true));
        return true;
    } catch (const std::bad_alloc&) {
        return state_->Fail(ExtractionStep::None, ErrorSource::Win32, ERROR_OUTOFMEMORY);
    }
}

const ExtractionFailure& skZipIOEx::LastFailure() const { return state_->failure; }
