#include "archive/zip_io.h"
#include "archive/zip_io_state.h"
#include "engine/entry_copy.h"
#include "engine/entry_extraction.h"
#include "zipformat/package_directory.h"
#include "zipformat/package_reader.h"
#include "zipformat/reader_functions.h"

#include <stdexcept>

// skZipIO read side: opening, walking and listing an archive.
namespace {

// The directory of the open archive, read once.
const PackageDirectory& Directory(skZipIOState& state)
{
    if (!state.directory) {
        PackageDirectory directory;
        if (state.package.IsOpen())
            directory = ReadPackageDirectory(state.package.File());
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

bool skZipIO::GoToFirstEntry()
{
    return state_->package.Reader() && unzGoToFirstFile(state_->package.Reader()) == UNZ_OK
        && ReadCurrentInfo();
}

bool skZipIO::GoToNextEntry()
{
    return state_->package.Reader() && unzGoToNextFile(state_->package.Reader()) != UNZ_END_OF_LIST_OF_FILE
        && ReadCurrentInfo();
}

bool skZipIO::ReadCurrentInfo()
{
    unz_file_info64 info {};
    CString name;
    if (!state_->package.Reader() || ReadCurrentRecord(state_->package.Reader(), info, name) != UNZ_OK)
        return false;
    state_->currentInfo = info;
    state_->currentName = name;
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
    const DirectoryRecord& record = directory.records[static_cast<std::size_t>(number)];
    if (unzGoToFilePos64(state.package.Reader(), &record.position) != UNZ_OK)
        return false;
    state.currentInfo = record.info;
    state.currentName = record.name;
    return true;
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
    for (const DirectoryRecord& record : directory.records) {
        if (unzGoToFilePos64(state_->package.Reader(), &record.position) != UNZ_OK)
            return false;
        state_->currentInfo = record.info;
        state_->currentName = record.name;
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
    const EntryCopy copy = CopyCurrentEntry(state_->package.Reader(), FileArchiveRead(state_->package.File()),
        state_->password, state_->currentInfo, write);
    // A CRC mismatch means the bytes written are not the entry's: the file stays, the result says so.
    return copy == EntryCopy::Complete;
}

bool skZipIO::ExtractCurrent(const char* folder)
{
    // Written as the package extraction writes, with the entry's time stamped on the file.
    ExtractionFailure failure;
    return state_->package.Reader()
        && ExtractReaderEntry(state_->package.Reader(), state_->package.File(), state_->password,
            state_->currentInfo, state_->currentName, folder, EntryFileMode::ReplaceWithEntryTime, failure);
}

void skZipIO::ApplyEntryTime(CFile* file)
{
    SetFileTimesFromDos(file->GetHandle(), state_->currentInfo.dosDate);
}
