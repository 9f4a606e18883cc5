#include "archive/zip_io.h"
#include "archive/zip_io_state.h"
#include "engine/entry_copy.h"
#include "engine/entry_extraction.h"
#include "zipformat/local_header.h"
#include "zipformat/package_directory.h"
#include "zipformat/package_reader.h"

#include <stdexcept>

// skZipIO read side: opening, walking and listing an archive.
namespace {

// The directory of the open archive, read once.
const PackageDirectory& Directory(skZipIOState& state)
{
    if (!state.directory) {
        PackageDirectory directory;
        if (state.package.IsOpen())
            directory = ReadPackageDirectory(state.package);
        state.directory = std::make_shared<const PackageDirectory>(std::move(directory));
    }
    return *state.directory;
}

} // namespace

bool skZipIO::UnzipStream(CFile* archive, const char* folder)
{
    if (!OpenUnzipStream(archive))
        return false;
    const bool result = ExtractAllEntries(folder);
    CloseUnzip();
    return result;
}

bool skZipIO::Unzip(const char* archivePath, const char* folder)
{
    if (!OpenUnzip(archivePath))
        return false;
    const bool result = ExtractAllEntries(folder);
    CloseUnzip();
    return result;
}

bool skZipIO::OpenUnzipStream(CFile* archive)
{
    CloseUnzip();
    state_->stream = archive;
    return state_->package.OpenStream(state_->fileOperations, *archive);
}

bool skZipIO::OpenUnzip(const char* archivePath)
{
    CloseUnzip();
    return state_->package.Open(archivePath);
}

void skZipIO::CloseUnzip()
{
    state_->package.Close();
    state_->stream = nullptr;
    state_->directory.reset();
    state_->currentRecord = -1;
}

void skZipIO::UseDirectory(std::shared_ptr<const PackageDirectory> directory)
{
    state_->directory = std::move(directory);
}

int skZipIO::GetEntryCount() { return Directory(*state_).CountedRecords(); }

bool skZipIO::GetEntryNames(CStringArray& names)
{
    names.RemoveAll();
    const PackageDirectory& directory = Directory(*state_);
    for (const DirectoryRecord& record : directory.records) {
        if (record.status != UNZ_OK)
            return false;
        names.Add(record.name);
    }
    return directory.end == DirectoryEnd::Whole && !directory.records.empty();
}

// The entries are walked in the directory's records, read once: the same records every extraction takes.
bool skZipIO::GoToFirstEntry()
{
    state_->currentRecord = 0;
    return ReadCurrentInfo();
}

bool skZipIO::GoToNextEntry()
{
    if (state_->currentRecord < 0)
        return false;
    ++state_->currentRecord;
    return ReadCurrentInfo();
}

bool skZipIO::ReadCurrentInfo()
{
    const PackageDirectory& directory = Directory(*state_);
    const auto number = static_cast<std::size_t>(state_->currentRecord);
    if (state_->currentRecord < 0 || number >= directory.records.size()
        || directory.records[number].status != UNZ_OK)
        return false;
    state_->currentInfo = directory.records[number].info;
    state_->currentName = directory.records[number].name;
    return true;
}

// skZipIO read side: finding entries by name and extracting them to a folder or an open file.
namespace {

// Positions the reader on the entry whose converted name equals `name` without regard to letter case.
bool FindEntry(skZipIOState& state, const char* name)
{
    if (!name)
        throw std::invalid_argument("entry name is null");
    const PackageDirectory& directory = Directory(state);
    const int number = directory.Find(name);
    if (number < 0)
        return false;
    state.currentRecord = number;
    const DirectoryRecord& record = directory.records[static_cast<std::size_t>(number)];
    state.currentInfo = record.info;
    state.currentName = record.name;
    return true;
}

// The current entry's record, or none.
const DirectoryRecord* CurrentRecord(skZipIOState& state)
{
    const PackageDirectory& directory = Directory(state);
    const auto number = static_cast<std::size_t>(state.currentRecord);
    if (!state.package.IsOpen() || state.currentRecord < 0 || number >= directory.records.size())
        return nullptr;
    return &directory.records[number];
}

} // namespace

bool skZipIO::ExtractEntryToStream(const char* entryName, CFile* target)
{
    return FindEntry(*state_, entryName) && ExtractCurrentToStream(target);
}

bool skZipIO::ExtractEntry(const char* entryName, const char* folder)
{
    return FindEntry(*state_, entryName) && ExtractCurrent(folder);
}

bool skZipIO::ExtractAllEntries(const char* folder)
{
    // Nothing is written unless the whole directory makes a tree; an archive without a reachable entry
    // (a cut-off end record reads as an empty one) is no success.
    ExtractionFailure failure;
    const PackageDirectory& directory = Directory(*state_);
    if (directory.FirstProblem(failure))
        return false;
    for (std::size_t number = 0; number < directory.records.size(); ++number) {
        state_->currentRecord = static_cast<int>(number);
        state_->currentInfo = directory.records[number].info;
        state_->currentName = directory.records[number].name;
        if (!ExtractCurrent(folder))
            return false;
    }
    return true;
}

bool skZipIO::ExtractCurrentToStream(CFile* target)
{
    const auto write = [target](const char* data, unsigned size) {
        try {
            target->Write(data, size);
            return true;
        } catch (const CFileException&) {
            return false;
        }
    };
    const DirectoryRecord* record = CurrentRecord(*state_);
    if (!record)
        return false;
    const EntryRecord entry = record->Entry();
    const ArchiveRead read = FileArchiveRead(state_->package.File());
    const std::optional<std::uint64_t> dataStart = CheckLocalHeader(read, entry);
    // A CRC mismatch means the bytes written are not the entry's: the file stays, the result says so.
    return dataStart && CopyEntry(read, state_->password, entry, *dataStart, write) == EntryCopy::Complete;
}

bool skZipIO::ExtractCurrent(const char* folder)
{
    // Written as the package extraction writes, with the entry's time stamped on the file.
    ExtractionFailure failure;
    const DirectoryRecord* record = CurrentRecord(*state_);
    return record
        && ExtractRecordEntry(record->Entry(), state_->package.File(), state_->password, folder,
            EntryFileMode::ReplaceWithEntryTime, failure);
}

void skZipIO::ApplyEntryTime(CFile* file)
{
    SetFileTimesFromDos(file->GetHandle(), state_->currentInfo.dosDate);
}
