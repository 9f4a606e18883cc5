#include "archive/zip_io_ex.h"

#include "engine/entry_extraction.h"
#include "zipformat/package_directory.h"
#include "zipformat/package_reader.h"

#include "engine/extraction_steps.h"
#include "base/cstring.h"

#include <unzip.h>

struct skZipIOExState {
    PackageReader package;
    CString password;
    std::uint64_t pipelinedFrom = kPipelinedEntrySize;
    const volatile LONG* stop = nullptr;
    std::shared_ptr<const EntryRecords> records;
    // The records counted when this object read the directory itself.
    int counted = 0;
    int current = 0;
    ExtractionFailure failure;
    const EntryRecords& Records()
    {
        if (!records) {
            const PackageDirectory directory = ReadPackageDirectory(package);
            counted = directory.CountedRecords();
            records = std::make_shared<const EntryRecords>(directory.Entries());
        }
        return *records;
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

void skZipIOEx::SetEntryRecords(std::shared_ptr<const EntryRecords> records)
{
    state_->records = std::move(records);
    state_->counted = state_->records ? static_cast<int>(state_->records->records.size()) : 0;
}

bool skZipIOEx::Open(const char* packagePath)
{
    state_->current = 0;
    return state_->package.Open(packagePath);
}

int skZipIOEx::GetEntryCount()
{
    if (!state_->package.IsOpen())
        return 0;
    state_->Records();
    return state_->counted;
}

void skZipIOEx::Close() { state_->package.Close(); }

bool skZipIOEx::ExtractIndex(int index, const char* folder)
{
    state_->failure.entry.Empty();
    if (index < 0 || !state_->package.IsOpen())
        return Fail(state_->failure, ExtractionStep::OpenPackage);
    state_->current = index;
    return ExtractCurrent(folder);
}

bool skZipIOEx::ExtractCurrent(const char* folder)
{
    state_->failure.entry.Empty();
    if (!state_->package.IsOpen())
        return Fail(state_->failure, ExtractionStep::OpenPackage);
    const std::vector<EntryRecord>& records = state_->Records().records;
    const auto index = static_cast<std::size_t>(state_->current);
    if (index >= records.size())
        return Fail(state_->failure, ExtractionStep::ReadRecord, ErrorSource::Zip, UNZ_END_OF_LIST_OF_FILE);
    return ExtractRecordEntry(records[index], state_->package.File(), state_->password, folder,
        EntryFileMode::CreateNew, state_->failure, state_->pipelinedFrom, state_->stop);
}

const ExtractionFailure& skZipIOEx::LastFailure() const { return state_->failure; }
