#include "archive/package_directory.h"

#include "archive/reader_functions.h"

namespace {

constexpr ZPOS64_T kCentralRecordSize = 46;

ZPOS64_T RecordEnd(unzFile reader, const unz_file_info64& info)
{
    return unzGetOffset64(reader) + kCentralRecordSize + info.size_filename + info.size_file_extra
        + info.size_file_comment;
}

// The zip library reads on past a count of 65,535, which may stand for more; any other count must match.
bool CountMatches(std::uint64_t count, std::size_t records)
{
    // With a count of 65,535, 70,000 records match; with a count of 10, 12 records do not.
    return records == count || (count == kClassicCountLimit && records > count);
}

DirectoryRecord ReadRecord(
    unzFile reader, int number, EntryNameTree& tree, const char* destination, int& status)
{
    DirectoryRecord record;
    status = ReadCurrentRecord(reader, record.info, record.name);
    record.status = status;
    unzGetFilePos64(reader, &record.position);
    if (status != UNZ_OK)
        return record;
    record.nameProblem = CheckEntryName(record.name, record.info.size_filename);
    if (record.nameProblem == NameProblem::None && destination)
        record.nameProblem = CheckEntryPath(destination, record.name);
    if (record.nameProblem == NameProblem::None)
        record.clashesWith = tree.Claim(record.name, number);
    return record;
}

} // namespace

PackageDirectory ReadPackageDirectory(
    unzFile reader, const std::optional<DirectoryExtent>& extent, const char* destination)
{
    PackageDirectory directory;
    unz_global_info64 global {};
    if (!reader || unzGetGlobalInfo64(reader, &global) != UNZ_OK)
        return directory;
    const std::uint64_t count = extent ? extent->count : global.number_entry;
    EntryNameTree tree;
    const auto finish = [&directory, &tree](DirectoryEnd end, int status = UNZ_OK) {
        directory.end = end;
        directory.status = status;
        for (const EntryNameTree::ShortNameClash& clash : tree.ShortNameClashes()) {
            DirectoryRecord& record = directory.records[static_cast<std::size_t>(clash.shortNamed)];
            if (record.IsSound()) {
                record.nameProblem = NameProblem::ShortNameForm;
                record.clashesWith = clash.longNamed;
            }
        }
        return std::move(directory);
    };
    int status = unzGoToFirstFile(reader);
    if (status == UNZ_END_OF_LIST_OF_FILE)
        return finish(extent && extent->size != 0 ? DirectoryEnd::Miscounted : DirectoryEnd::Whole);
    while (status == UNZ_OK) {
        int read = UNZ_OK;
        DirectoryRecord record
            = ReadRecord(reader, static_cast<int>(directory.records.size()), tree, destination, read);
        if (read != UNZ_OK && read != kNameOutsideCodePage)
            return finish(DirectoryEnd::UnreadableRecord, read);
        const ZPOS64_T recordEnd = RecordEnd(reader, record.info);
        directory.records.push_back(std::move(record));
        const std::size_t records = directory.records.size();
        if (extent && recordEnd >= extent->offset + extent->size) {
            const bool whole = recordEnd == extent->offset + extent->size && CountMatches(count, records);
            return finish(whole ? DirectoryEnd::Whole : DirectoryEnd::Miscounted);
        }
        if (!extent && count != kClassicCountLimit && records == count)
            return finish(DirectoryEnd::Whole);
        status = unzGoToNextFile(reader);
        if (status == UNZ_END_OF_LIST_OF_FILE)
            // With the extent known, the count ended the walk before the directory's bytes did.
            return finish(extent ? DirectoryEnd::Miscounted : DirectoryEnd::Whole);
        if (status != UNZ_OK && !extent && count == kClassicCountLimit && records >= count)
            return finish(DirectoryEnd::Whole);
    }
    return finish(DirectoryEnd::UnreadableRecord, status);
}

PackageDirectory ReadPackageDirectory(const char* path, const char* destination)
{
    const UniqueZipReader reader(unzOpen64(path));
    const std::optional<DirectoryExtent> extent = ReadDirectoryExtent(path);
    if (!reader || !extent)
        return {};
    return ReadPackageDirectory(reader.Get(), extent, destination);
}

int PackageDirectory::CountedRecords() const
{
    const int records = static_cast<int>(this->records.size());
    // The record that stopped the walk counts as one more, unless it was the first: three good
    // records and a bad one give 4, a bad first one gives 0.
    return end == DirectoryEnd::UnreadableRecord && records != 0 ? records + 1 : records;
}

bool PackageDirectory::FirstProblem(ExtractionFailure& failure) const
{
    failure = {};
    for (const DirectoryRecord& record : records) {
        if (record.IsSound())
            continue;
        if (record.status != UNZ_OK)
            failure = { ExtractionStep::ReadRecord, ErrorSource::Zip, record.status };
        else if (record.nameProblem != NameProblem::None)
            failure = { ExtractionStep::CheckName, ErrorSource::Name, static_cast<long>(record.nameProblem) };
        else
            failure = { ExtractionStep::ClashingName };
        ::lstrcpynA(failure.entry, record.name, kEntryNameBufferSize);
        if (record.clashesWith >= 0)
            ::lstrcpynA(failure.clashesWith, records[static_cast<std::size_t>(record.clashesWith)].name,
                kEntryNameBufferSize);
        return true;
    }
    switch (end) {
    case DirectoryEnd::Whole:
        if (!records.empty())
            return false;
        failure.step = ExtractionStep::OpenPackage;
        return true;
    case DirectoryEnd::NotOpened:
        failure.step = ExtractionStep::OpenPackage;
        return true;
    case DirectoryEnd::UnreadableRecord:
        failure = { ExtractionStep::ReadRecord, ErrorSource::Zip, status };
        return true;
    case DirectoryEnd::Miscounted:
        failure.step = ExtractionStep::ReadDirectory;
        return true;
    }
    return true;
}
