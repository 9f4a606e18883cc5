#include "archive/zip_io_ex.h"

#include "engine/entry_extraction.h"
#include "zipformat/package_directory.h"
#include "zipformat/package_reader.h"
#include "zipformat/reader_functions.h"

#include "engine/extraction_steps.h"
#include "framework/cstring.h"
#include "framework/files.h"

#include <unzip.h>

struct skZipIOExState {
    PackageReader package;
    CString password;
    std::uint64_t pipelinedFrom = kPipelinedEntrySize;
    const volatile LONG* stop = nullptr;
    std::shared_ptr<const RecordPositions> positions;
    // The records counted when this object read the directory itself.
    int counted = 0;
    ExtractionFailure failure;
    const RecordPositions& Positions()
    {
        if (!positions) {
            const PackageDirectory directory = ReadPackageDirectory(package.File());
            counted = directory.CountedRecords();
            positions = std::make_shared<const RecordPositions>(directory.Positions());
        }
        return *positions;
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

void skZipIOEx::SetStopFlag(const volatile LONG* stop) { state_->stop = stop; }

void skZipIOEx::SetRecordPositions(std::shared_ptr<const RecordPositions> positions)
{
    state_->positions = std::move(positions);
    state_->counted = state_->positions ? static_cast<int>(state_->positions->size()) : 0;
}

bool skZipIOEx::Open(const char* packagePath) { return state_->package.Open(packagePath); }

int skZipIOEx::GetEntryCount()
{
    if (!state_->package.IsOpen())
        return 0;
    state_->Positions();
    return state_->counted;
}

void skZipIOEx::Close() { state_->package.Close(); }

bool skZipIOEx::ExtractIndex(int index, const char* folder)
{
    unzFile reader = state_->package.Reader();
    state_->failure.entry.Empty();
    if (index < 0 || !reader)
        return Fail(state_->failure, ExtractionStep::OpenPackage);
    const RecordPositions& positions = state_->Positions();
    if (static_cast<std::size_t>(index) >= positions.size())
        return Fail(state_->failure, ExtractionStep::ReadRecord, ErrorSource::Zip, UNZ_END_OF_LIST_OF_FILE);
    const int status = unzGoToFilePos64(reader, &positions[static_cast<std::size_t>(index)]);
    if (status != UNZ_OK)
        return Fail(state_->failure, ExtractionStep::ReadRecord, ErrorSource::Zip, status);
    return ExtractCurrent(folder);
}

bool skZipIOEx::ExtractCurrent(const char* folder)
{
    unz_file_info64 info {};
    CString name;
    state_->failure.entry.Empty();
    unzFile reader = state_->package.Reader();
    if (!reader)
        return Fail(state_->failure, ExtractionStep::OpenPackage);
    const int recordStatus = ReadCurrentRecord(reader, info, name);
    if (recordStatus != UNZ_OK)
        return Fail(state_->failure, ExtractionStep::ReadRecord, ErrorSource::Zip, recordStatus);
    return ExtractReaderEntry(reader, state_->package.File(), state_->password, info, name, folder,
        EntryFileMode::CreateNew, state_->failure, state_->pipelinedFrom, state_->stop);
}

const ExtractionFailure& skZipIOEx::LastFailure() const { return state_->failure; }
