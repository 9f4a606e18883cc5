#include "zipformat/package_directory.h"

#include "zipformat/package_reader.h"
#include "zipformat/zip_fields.h"

#include "zipformat/package_failure.h"
#include "zipformat/reader_functions.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::size_t kCentralRecordSize = 46;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr unsigned kZip64ExtraId = 0x0001;
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;
// CFile reads at most 4 GiB at a time.
constexpr std::uint64_t kReadChunk = 1u << 30;

// The directory's bytes, or nothing when they cannot all be read.
std::optional<std::vector<unsigned char>> ReadDirectoryBytes(CFile& archive, const DirectoryExtent& extent)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(extent.size));
    try {
        archive.Seek(static_cast<LONGLONG>(extent.start), CFile::begin);
        for (std::uint64_t done = 0; done < extent.size;) {
            const auto chunk = static_cast<unsigned>(std::min(extent.size - done, kReadChunk));
            if (archive.Read(bytes.data() + done, chunk) != chunk)
                return std::nullopt;
            done += chunk;
        }
    } catch (const CFileException&) {
        return std::nullopt;
    }
    return bytes;
}

// The Zip64 extended information of a record's extra field: each 64-bit field whose 32-bit one is full
// stands there, in order. False when the block is too short for them.
bool ReadZip64Fields(const unsigned char* extra, std::size_t size, unz_file_info64& info)
{
    for (std::size_t at = 0; at + 4 <= size;) {
        const unsigned id = static_cast<unsigned>(ReadField(extra + at, 2));
        const std::size_t blockSize = std::min<std::size_t>(ReadField(extra + at + 2, 2), size - at - 4);
        const unsigned char* block = extra + at + 4;
        at += 4 + blockSize;
        if (id != kZip64ExtraId)
            continue;
        std::size_t used = 0;
        for (ZPOS64_T* field : { &info.uncompressed_size, &info.compressed_size }) {
            if (*field != kZip64Marker)
                continue;
            if (used + 8 > blockSize)
                return false;
            *field = ReadField(block + used, 8);
            used += 8;
        }
    }
    return true;
}

enum class RecordRead { Whole, Unreadable, PastEnd };

// The record at `at` in the directory's bytes: its details, its stored name and where it ends.
RecordRead ReadRecordAt(const std::vector<unsigned char>& bytes, std::size_t at, unz_file_info64& info,
    const char*& storedName, std::size_t& recordEnd)
{
    const std::size_t left = bytes.size() - at;
    const unsigned char* record = bytes.data() + at;
    // The zip library reads on into the end record, whose signature is no record's.
    if (left < 4 || ReadField(record, 4) != kCentralSignature)
        return RecordRead::Unreadable;
    if (left < kCentralRecordSize)
        return RecordRead::PastEnd;
    info = {};
    info.version = ReadField(record + 4, 2);
    info.version_needed = ReadField(record + 6, 2);
    info.flag = ReadField(record + 8, 2);
    info.compression_method = ReadField(record + 10, 2);
    info.dosDate = ReadField(record + 12, 4);
    info.crc = ReadField(record + 16, 4);
    info.compressed_size = ReadField(record + 20, 4);
    info.uncompressed_size = ReadField(record + 24, 4);
    info.size_filename = ReadField(record + 28, 2);
    info.size_file_extra = ReadField(record + 30, 2);
    info.size_file_comment = ReadField(record + 32, 2);
    info.disk_num_start = ReadField(record + 34, 2);
    info.internal_fa = ReadField(record + 36, 2);
    info.external_fa = ReadField(record + 38, 4);
    const std::size_t size
        = kCentralRecordSize + info.size_filename + info.size_file_extra + info.size_file_comment;
    if (left < size)
        return RecordRead::PastEnd;
    recordEnd = at + size;
    storedName = reinterpret_cast<const char*>(record + kCentralRecordSize);
    const bool zip64Read
        = ReadZip64Fields(record + kCentralRecordSize + info.size_filename, info.size_file_extra, info);
    return zip64Read ? RecordRead::Whole : RecordRead::Unreadable;
}

// The zip library reads on past a count of 65,535, which may stand for more; any other count must match.
bool CountMatches(std::uint64_t count, std::size_t records)
{
    return records == count || (count == kClassicCountLimit && records > count);
}

void CheckRecordName(DirectoryRecord& record, int number, EntryNameTree& tree, const char* destination)
{
    record.nameProblem = CheckEntryName(record.name, record.info.size_filename);
    if (record.nameProblem == NameProblem::None && destination)
        record.nameProblem = CheckEntryPath(destination, record.name);
    if (record.nameProblem == NameProblem::None)
        record.clashesWith = tree.Claim(record.name, number);
}

// Walks the directory's bytes from its first record to where they end or the count stops the zip
// library's walk.
DirectoryEnd WalkRecords(const std::vector<unsigned char>& bytes, const DirectoryExtent& extent,
    const char* destination, EntryNameTree& tree, PackageDirectory& directory)
{
    std::vector<DirectoryRecord>& records = directory.records;
    CString name;
    // An empty directory: its first record would be the end record.
    if (bytes.empty())
        return DirectoryEnd::UnreadableRecord;
    // No more records than the bytes hold: a count that lies costs no memory.
    records.reserve(
        static_cast<std::size_t>(std::min<std::uint64_t>(extent.count, bytes.size() / kCentralRecordSize)));
    for (std::size_t at = 0;;) {
        DirectoryRecord record;
        const char* storedName = nullptr;
        std::size_t recordEnd = 0;
        switch (ReadRecordAt(bytes, at, record.info, storedName, recordEnd)) {
        case RecordRead::Unreadable:
            return DirectoryEnd::UnreadableRecord;
        case RecordRead::PastEnd:
            return DirectoryEnd::Miscounted;
        case RecordRead::Whole:
            break;
        }
        const int number = static_cast<int>(records.size());
        record.position = { extent.offset + at, static_cast<ZPOS64_T>(number) };
        // A name outside the code page is left empty.
        name.Empty();
        record.status = ConvertStoredName(storedName, record.info.size_filename, record.info.flag, name);
        record.name = directory.names->Keep(std::string_view(name.str()));
        if (record.status == UNZ_OK)
            CheckRecordName(record, number, tree, destination);
        records.push_back(std::move(record));
        at = recordEnd;
        if (at == bytes.size())
            return CountMatches(extent.count, records.size()) ? DirectoryEnd::Whole
                                                              : DirectoryEnd::Miscounted;
        // The zip library's walk ends at the count, before the directory's bytes do.
        if (extent.count != kClassicCountLimit && records.size() == extent.count)
            return DirectoryEnd::Miscounted;
    }
}

} // namespace

PackageDirectory ReadPackageDirectory(CFile& archive, const char* destination)
{
    PackageDirectory directory;
    const std::optional<DirectoryExtent> extent = ReadDirectoryExtent(archive);
    if (!extent)
        return directory;
    const std::optional<std::vector<unsigned char>> bytes = ReadDirectoryBytes(archive, *extent);
    if (!bytes)
        return directory;
    directory.recordedCount = extent->count;
    directory.names = std::make_shared<BulkMemory>();
    EntryNameTree tree;
    directory.end = WalkRecords(*bytes, *extent, destination, tree, directory);
    if (directory.end == DirectoryEnd::UnreadableRecord)
        directory.status = UNZ_BADZIPFILE;
    for (const EntryNameTree::ShortNameClash& clash : tree.ShortNameClashes()) {
        DirectoryRecord& record = directory.records[static_cast<std::size_t>(clash.shortNamed)];
        if (record.IsSound()) {
            record.nameProblem = NameProblem::ShortNameForm;
            record.clashesWith = clash.longNamed;
        }
    }
    return directory;
}

PackageDirectory ReadPackageDirectory(const char* path, const char* destination)
{
    PackageReader package;
    if (!package.Open(path))
        return {};
    return ReadPackageDirectory(package.File(), destination);
}

int PackageDirectory::CountedRecords() const
{
    const int records = static_cast<int>(this->records.size());
    return end == DirectoryEnd::UnreadableRecord && records != 0 ? records + 1 : records;
}

RecordPositions PackageDirectory::Positions() const
{
    RecordPositions positions;
    positions.reserve(records.size());
    for (const DirectoryRecord& record : records)
        positions.push_back(record.position);
    return positions;
}

int PackageDirectory::Find(const char* name) const
{
    CString wanted(name);
    wanted.MakeLower();
    for (std::size_t number = 0; number < records.size(); ++number) {
        if (records[number].status != UNZ_OK)
            return -1;
        CString candidate(records[number].name);
        if (candidate.MakeLower() == wanted)
            return static_cast<int>(number);
    }
    return -1;
}

bool PackageDirectory::FirstProblem(ExtractionFailure& failure) const
{
    failure = {};
    for (const DirectoryRecord& record : records) {
        if (record.IsSound())
            continue;
        if (record.status != UNZ_OK)
            failure = { PackageStep::ReadRecord, ErrorSource::Zip, record.status };
        else if (record.nameProblem != NameProblem::None)
            failure = { PackageStep::CheckName, ErrorSource::Name, static_cast<long>(record.nameProblem) };
        else
            failure = { PackageStep::ClashingName };
        failure.entry = record.name;
        if (record.clashesWith >= 0)
            failure.clashesWith = records[static_cast<std::size_t>(record.clashesWith)].name;
        return true;
    }
    switch (end) {
    case DirectoryEnd::Whole:
        if (!records.empty())
            return false;
        failure.step = PackageStep::OpenPackage;
        return true;
    case DirectoryEnd::NotOpened:
        failure.step = PackageStep::OpenPackage;
        return true;
    case DirectoryEnd::UnreadableRecord:
        failure = { PackageStep::ReadRecord, ErrorSource::Zip, status };
        return true;
    case DirectoryEnd::Miscounted:
        failure.step = PackageStep::ReadDirectory;
        return true;
    }
    return true;
}
