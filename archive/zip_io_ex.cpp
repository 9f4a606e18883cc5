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
    std::shared_ptr<const PackageDirectory> directory;
    ExtractionFailure failure;
    const PackageDirectory& Directory()
    {
        if (!directory)
            directory = std::make_shared<const PackageDirectory>(ReadPackageDirectory(packagePath));
        return *directory;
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

void skZipIOEx::SetDirectory(std::shared_ptr<const PackageDirectory> directory)
{
    state_->directory = std::move(directory);
}

bool skZipIOEx::Open(const char* packagePath)
{
    Close();
    state_->reader = unzOpen64(packagePath);
    state_->packagePath = packagePath;
    return state_->reader != nullptr;
}

int skZipIOEx::GetEntryCount() { return state_->reader ? state_->Directory().CountedRecords() : 0; }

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
        return Fail(state_->failure, ExtractionStep::OpenPackage);
    const PackageDirectory& directory = state_->Directory();
    const auto number = static_cast<std::size_t>(index);
    if (number >= directory.records.size()) {
        const bool unreadable
            = number == directory.records.size() && directory.end == DirectoryEnd::UnreadableRecord;
        return Fail(state_->failure, ExtractionStep::ReadRecord, ErrorSource::Zip,
            unreadable ? directory.status : UNZ_END_OF_LIST_OF_FILE);
    }
    const DirectoryRecord& record = directory.records[number];
    if (record.status != UNZ_OK)
        return Fail(state_->failure, ExtractionStep::ReadRecord, ErrorSource::Zip, record.status);
    const int status = unzGoToFilePos64(reader, &record.position);
    if (status != UNZ_OK)
        return Fail(state_->failure, ExtractionStep::ReadRecord, ErrorSource::Zip, status);
    return ExtractReaderEntry(reader, state_->password, record.info, record.name, folder,
        EntryFileMode::CreateNew, state_->failure, state_->pipelinedFrom);
}

bool skZipIOEx::ExtractCurrent(const char* folder)
{
    unz_file_info64 info {};
    CString name;
    state_->failure.entry[0] = '\0';
    if (!state_->reader)
        return Fail(state_->failure, ExtractionStep::OpenPackage);
    const int recordStatus = ReadCurrentRecord(state_->reader, info, name);
    if (recordStatus != UNZ_OK)
        return Fail(state_->failure, ExtractionStep::ReadRecord, ErrorSource::Zip, recordStatus);
    return ExtractReaderEntry(state_->reader, state_->password, info, name, folder, EntryFileMode::CreateNew,
        state_->failure, state_->pipelinedFrom);
}

const ExtractionFailure& skZipIOEx::LastFailure() const { return state_->failure; }
