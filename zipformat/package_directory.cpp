/*
 * Loads a package's central directory into memory, walks its records in order and judges each name
 * as well as the directory as a whole. ReadPackageDirectory takes the extent from the end records,
 * and WalkRecords fills the list while one EntryNameTree gathers the names to find clashes. A
 * directory walked to its end is then compared with what the zip library's reader sees, and
 * short-name clashes are marked last, by record index. The names lie in memory that the result
 * shares with what Entries returns. FirstProblem reports a faulty record before a fault of the
 * directory itself.
 */
#include "zipformat/package_directory.h"

#include "zipformat/package_reader.h"
#include "zipformat/zip64_extra.h"
#include "zipformat/zip_fields.h"

#include "zipformat/package_failure.h"
#include "zipformat/reader_functions.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::size_t kCentralRecordSize = 46;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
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
            // A short read is a failure, since the walk takes the buffer's size as the directory's
            // size and would otherwise parse the zeros left at its end.
            if (archive.Read(bytes.data() + done, chunk) != chunk)
                return std::nullopt;
            done += chunk;
        }
    } catch (const CFileException&) {
        return std::nullopt;
    }
    return bytes;
}

// Unreadable means a wrong signature or a Zip64 field that could not be read; PastEnd means a
// record that begins properly but runs beyond the bytes. WalkRecords turns them into
// UnreadableRecord and Miscounted.
enum class RecordRead { Whole, Unreadable, PastEnd };

// The record at `at` in the directory's bytes: its details, its stored name and where it ends.
RecordRead ReadRecordAt(const std::vector<unsigned char>& bytes, std::size_t at, unz_file_info64& info,
    const char*& storedName, std::uint64_t& localHeader, std::size_t& recordEnd)
{
    // The subtraction would wrap if `at` lay beyond the end. The walk starts at 0 with bytes that
    // are not empty and stops once `at` equals their size, so at least one byte is left here.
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
    // Checked before the name and extra field are touched, so that neither is read beyond the
    // buffer: a 10-byte name and a 20-byte extra field without a comment need 46 + 30 = 76 bytes.
    if (left < size)
        return RecordRead::PastEnd;
    recordEnd = at + size;
    storedName = reinterpret_cast<const char*>(record + kCentralRecordSize);
    localHeader = ReadField(record + 42, 4);
    std::uint64_t plainSize = info.uncompressed_size;
    std::uint64_t packedSize = info.compressed_size;
    // The three pointers follow the order in which a Zip64 field stores its values: plain size,
    // packed size, local header offset. The sizes go through local copies and are written back to
    // info below, so later comparisons see the 64-bit values.
    const bool zip64Read = ReadZip64Fields(record + kCentralRecordSize + info.size_filename,
        info.size_file_extra, { &plainSize, &packedSize, &localHeader });
    info.uncompressed_size = plainSize;
    info.compressed_size = packedSize;
    return zip64Read ? RecordRead::Whole : RecordRead::Unreadable;
}

// The zip library reads on past a count of 65,535, which may stand for more; any other count must match.
bool CountMatches(std::uint64_t count, std::size_t records)
{
    // With a count of 65,535, both 65,535 and 70,000 records match, but 60,000 do not; with a
    // count of 12, only 12 do.
    return records == count || (count == kClassicCountLimit && records > count);
}

void CheckRecordName(DirectoryRecord& record, int number, EntryNameTree& tree, const char* destination)
{
    // The path check needs a name that passed the first check, and is left out when no destination
    // is given.
    record.nameProblem = CheckEntryName(record.name, record.info.size_filename);
    if (record.nameProblem == NameProblem::None && destination)
        record.nameProblem = CheckEntryPath(destination, record.name);
    // A name with a problem is not claimed, so no later entry is reported as clashing with it. An
    // answer of 0 or more is later used as the index of the other record.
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
    // Each round moves `at` on by at least 46 bytes, so the loop ends at a faulty record, at the
    // last byte or at the count. Records gathered before an early end stay in the directory.
    for (std::size_t at = 0;;) {
        DirectoryRecord record;
        const char* storedName = nullptr;
        std::uint64_t localHeader = 0;
        std::size_t recordEnd = 0;
        switch (ReadRecordAt(bytes, at, record.info, storedName, localHeader, recordEnd)) {
        case RecordRead::Unreadable:
            return DirectoryEnd::UnreadableRecord;
        case RecordRead::PastEnd:
            return DirectoryEnd::Miscounted;
        case RecordRead::Whole:
            break;
        }
        // Taken before the record is added, this is the index it will have in the list; the tree
        // reports clashes by it.
        const int number = static_cast<int>(records.size());
        // Offsets count from where the archive begins, past bytes put in front of it.
        record.localHeader = localHeader + (extent.start - extent.offset);
        // storedName points into the directory's bytes, which are gone once the read returns, so
        // the record holds the pointer Keep answers instead.
        record.storedName = directory.names->Keep(std::string_view(storedName, record.info.size_filename));
        // A name outside the code page is left empty.
        name.Empty();
        record.status = ConvertStoredName(storedName, record.info.size_filename, record.info.flag, name);
        record.name = directory.names->Keep(std::string_view(name.str()));
        if (record.status == UNZ_OK)
            CheckRecordName(record, number, tree, destination);
        // Records with a fault are added too: leaving one out would shift the indexes that clashes
        // refer to, and FirstProblem would not see it.
        records.push_back(std::move(record));
        at = recordEnd;
        // This test must come before the one on the count: a count reached exactly at the last
        // byte is a whole directory, not a miscounted one.
        if (at == bytes.size())
            return CountMatches(extent.count, records.size()) ? DirectoryEnd::Whole
                                                              : DirectoryEnd::Miscounted;
        // The zip library's walk ends at the count, before the directory's bytes do.
        if (extent.count != kClassicCountLimit && records.size() == extent.count)
            return DirectoryEnd::Miscounted;
    }
}

// Whether the zip library's reader settled on the directory the walk read: the same count, and its first
// record found at the same offset, with the same details, so that it took the same bytes in front of the
// archive.
bool ReaderAgrees(unzFile reader, const DirectoryExtent& extent, const PackageDirectory& directory)
{
    unz_global_info64 global {};
    if (unzGetGlobalInfo64(reader, &global) != UNZ_OK || global.number_entry != extent.count)
        return false;
    unz_file_info64 info {};
    // The library's offset leaves out bytes in front of the archive, so it is compared with
    // extent.offset and not with extent.start. With 512 such bytes, a directory recorded at 10,000
    // starts at 10,512 in the file.
    if (unzGoToFirstFile(reader) != UNZ_OK || unzGetOffset64(reader) != extent.offset
        || unzGetCurrentFileInfo64(reader, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // There is a first record here, because WalkRecords answers Whole only after adding one.
    const unz_file_info64& first = directory.records.front().info;
    return info.crc == first.crc && info.compressed_size == first.compressed_size
        && info.uncompressed_size == first.uncompressed_size && info.size_filename == first.size_filename
        && info.flag == first.flag && info.compression_method == first.compression_method;
}

} // namespace

PackageDirectory ReadPackageDirectory(PackageReader& package, const char* destination)
{
    PackageDirectory directory;
    if (!package.IsOpen())
        return directory;
    const EndRecordsRead endRecords = ReadDirectoryExtent(package.File());
    // Ambiguous end records get an end of their own, which FirstProblem reports as a fault in
    // reading them; other failures leave the directory as constructed.
    if (endRecords.status == EndRecords::Ambiguous)
        directory.end = DirectoryEnd::Ambiguous;
    if (endRecords.status != EndRecords::Found)
        return directory;
    const DirectoryExtent& extent = endRecords.extent;
    const std::optional<std::vector<unsigned char>> bytes = ReadDirectoryBytes(package.File(), extent);
    if (!bytes)
        return directory;
    directory.recordedCount = extent.count;
    directory.names = std::make_shared<BulkMemory>();
    EntryNameTree tree;
    directory.end = WalkRecords(*bytes, extent, destination, tree, directory);
    // FirstProblem passes this status on when the records before the unreadable one are sound.
    if (directory.end == DirectoryEnd::UnreadableRecord)
        directory.status = UNZ_BADZIPFILE;
    if (directory.end == DirectoryEnd::Whole && !ReaderAgrees(package.Reader(), extent, directory)) {
        // Dropping the records makes FirstProblem report the ambiguity, since it would otherwise
        // name a faulty record first.
        directory.records.clear();
        directory.end = DirectoryEnd::Ambiguous;
        return directory;
    }
    // This waits for the end of the walk, when the tree has been offered each name, because the
    // entry with the long name may come after the one that has its short form.
    for (const EntryNameTree::ShortNameClash& clash : tree.ShortNameClashes()) {
        DirectoryRecord& record = directory.records[static_cast<std::size_t>(clash.shortNamed)];
        // A record that already has a fault keeps it.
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
    // The package is closed on return, but the result stays usable: it holds its records by value
    // and shares ownership of the names.
    return ReadPackageDirectory(package, destination);
}

int PackageDirectory::CountedRecords() const
{
    // The record that could not be read is counted as well: five good ones before it give 6. When
    // the very first fails, the answer is 0.
    const int records = static_cast<int>(this->records.size());
    return end == DirectoryEnd::UnreadableRecord && records != 0 ? records + 1 : records;
}

EntryRecords PackageDirectory::Entries() const
{
    // Sharing the names keeps the entries' pointers valid after this directory is gone. Records
    // are taken over whether sound or not; FirstProblem is what tells them apart.
    EntryRecords entries { {}, names };
    entries.records.reserve(records.size());
    for (const DirectoryRecord& record : records)
        entries.records.push_back(record.Entry());
    return entries;
}

EntryRecord DirectoryRecord::Entry() const
{
    EntryRecord entry;
    entry.name = name;
    entry.storedName = storedName;
    // The casts lose nothing: ReadRecordAt filled these values from fields of two bytes, and the
    // CRC-32 and date from fields of four.
    entry.storedNameSize = static_cast<std::uint16_t>(info.size_filename);
    entry.flag = static_cast<std::uint16_t>(info.flag);
    entry.method = static_cast<std::uint16_t>(info.compression_method);
    entry.crc = static_cast<std::uint32_t>(info.crc);
    entry.dosDate = static_cast<std::uint32_t>(info.dosDate);
    entry.packedSize = info.compressed_size;
    entry.size = info.uncompressed_size;
    entry.localHeader = localHeader;
    return entry;
}

int PackageDirectory::Find(const char* name) const
{
    // Both sides are lowered, so "Data\A.TXT" finds "data\a.txt"; of several matches the first
    // counts.
    CString wanted(name);
    wanted.MakeLower();
    for (std::size_t number = 0; number < records.size(); ++number) {
        // A record whose status is not UNZ_OK ends the search, even if a later one would match.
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
        // The order matters: a record whose name could not be converted never had that name
        // checked, so its status is the fault to report.
        if (record.status != UNZ_OK)
            failure = { PackageStep::ReadRecord, ErrorSource::Zip, record.status };
        else if (record.nameProblem != NameProblem::None)
            failure = { PackageStep::CheckName, ErrorSource::Name, static_cast<long>(record.nameProblem) };
        else
            failure = { PackageStep::ClashingName };
        failure.entry = record.name;
        // This also covers a short-name clash, which is reported as a name problem but has another
        // entry to name.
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
    case DirectoryEnd::Ambiguous:
        failure.step = PackageStep::ReadEndRecords;
        return true;
    case DirectoryEnd::UnreadableRecord:
        failure = { PackageStep::ReadRecord, ErrorSource::Zip, status };
        return true;
    case DirectoryEnd::Miscounted:
        failure.step = PackageStep::ReadDirectory;
        return true;
    }
    // A value of `end` that no case names counts as a problem.
    return true;
}
