#include "archive/zip_io_ex.h"

#include "archive/entry_extraction.h"
#include "archive/package_directory.h"
#include "archive/reader_functions.h"

#include "framework/cstring.h"

#include <unzip.h>

struct skZipIOExState {
    unzFile reader = nullptr;
    CString packagePath;
    CString password;
    std::uint64_t pipelinedFrom = kPipelinedEntrySize;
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

skZipIOEx::skZipIOEx()
    : state_(std::make_unique<skZipIOExState>())
{
}

skZipIOEx::~skZipIOEx()
{
    // Callers close first; closing here only keeps a forgotten reader from leaking.
    Close();
}

void skZipIOEx::SetPassword(const char* password) { state_->password = password; }

void skZipIOEx::SetPipelinedFrom(std::uint64_t size) { state_->pipelinedFrom = size; }

bool skZipIOEx::Open(const char* packagePath)
{
    Close();
    state_->reader = unzOpen64(packagePath);
    state_->packagePath = packagePath;
    state_->current = -1;
    return state_->reader != nullptr;
}

int skZipIOEx::GetEntryCount()
{
    state_->current = -1;
    return ReadPackageDirectory(state_->reader, ReadDirectoryExtent(state_->packagePath)).CountedRecords();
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
    unz_file_info64 info {};
    CString name;
    state_->failure.entry[0] = '\0';
    if (!state_->reader)
        return state_->Fail(ExtractionStep::OpenPackage);
    const int recordStatus = ReadCurrentRecord(state_->reader, info, name);
    if (recordStatus != UNZ_OK)
        return state_->Fail(ExtractionStep::ReadRecord, ErrorSource::Zip, recordStatus);
    return ExtractReaderEntry(state_->reader, state_->password, info, name, folder, EntryFileMode::CreateNew,
        state_->failure, state_->pipelinedFrom);
}

const ExtractionFailure& skZipIOEx::LastFailure() const { return state_->failure; }
