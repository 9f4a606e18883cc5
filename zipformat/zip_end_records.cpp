#include "zipformat/zip_end_records.h"

#include "zipformat/zip_fields.h"

#include <cstring>
#include <vector>

namespace {

constexpr char kEndSignature[] = "PK\x05\x06";
constexpr char kZip64EndSignature[] = "PK\x06\x06";
constexpr char kLocatorSignature[] = "PK\x06\x07";
constexpr unsigned kEndSize = 22;
constexpr unsigned kZip64EndSize = 56;
constexpr unsigned kLocatorSize = 20;
// The classic end record plus the longest archive comment.
constexpr unsigned kEndSearchReach = kEndSize + 0xFFFF;

void PutField(unsigned char*& at, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i, value >>= 8)
        *at++ = static_cast<unsigned char>(value & 0xFF);
}

bool HasSignature(const unsigned char* at, const char* signature)
{
    return std::memcmp(at, signature, 4) == 0;
}

bool ReadAt(CFile& file, std::uint64_t offset, unsigned char* buffer, unsigned size)
{
    file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    return file.Read(buffer, size) == size;
}

// Where the last of `signature` begins in `bytes`, among the first `positions` places.
std::optional<unsigned> LastSignature(
    const std::vector<unsigned char>& bytes, const char* signature, unsigned positions)
{
    for (unsigned at = positions; at-- > 0;)
        if (HasSignature(bytes.data() + at, signature))
            return at;
    return std::nullopt;
}

// Every field of the classic end record that does not defer to the Zip64 end record (all its bits set)
// must say what the Zip64 one says.
bool Zip64EndAgrees(const unsigned char* zip64, const unsigned char* end)
{
    struct Pair {
        int classicAt, classicBytes, zip64At, zip64Bytes;
    };
    // The disks, the counts on this disk and in all, the directory's size and its offset.
    constexpr Pair kPairs[] = { { 4, 2, 16, 4 }, { 6, 2, 20, 4 }, { 8, 2, 24, 8 }, { 10, 2, 32, 8 },
        { 12, 4, 40, 8 }, { 16, 4, 48, 8 } };
    for (const Pair& pair : kPairs) {
        const std::uint64_t classic = ReadField(end + pair.classicAt, pair.classicBytes);
        const std::uint64_t marker = pair.classicBytes == 2 ? 0xFFFFu : 0xFFFFFFFFu;
        if (classic != marker && classic != ReadField(zip64 + pair.zip64At, pair.zip64Bytes))
            return false;
    }
    return true;
}

} // namespace

EndRecordsRead ReadDirectoryExtent(CFile& file)
{
    try {
        const std::uint64_t length = file.GetLength();
        const unsigned reach = length < kEndSearchReach ? static_cast<unsigned>(length) : kEndSearchReach;
        std::vector<unsigned char> tail(reach);
        const std::uint64_t tailStart = length - reach;
        if (reach < kEndSize || !ReadAt(file, tailStart, tail.data(), reach))
            return {};
        const std::optional<unsigned> at = LastSignature(tail, kEndSignature, reach - kEndSize + 1);
        if (!at)
            return {};
        // The zip library also takes a signature too near the file's end to hold a record.
        if (LastSignature(tail, kEndSignature, reach - 3) != at)
            return { EndRecords::Ambiguous };
        const unsigned char* end = tail.data() + *at;
        DirectoryExtent extent { ReadField(end + 16, 4), ReadField(end + 12, 4), ReadField(end + 10, 2) };
        std::uint64_t endPosition = tailStart + *at;
        // The zip library takes the last locator it finds, wherever it lies.
        const std::optional<unsigned> locatorAt = LastSignature(tail, kLocatorSignature, reach - 3);
        if (locatorAt) {
            const unsigned char* locator = tail.data() + *locatorAt;
            if (*at < kLocatorSize || *locatorAt != *at - kLocatorSize || ReadField(locator + 4, 4) != 0
                || ReadField(locator + 16, 4) > 1)
                return { EndRecords::Ambiguous };
            unsigned char zip64[kZip64EndSize];
            endPosition = ReadField(locator + 8, 8);
            if (!ReadAt(file, endPosition, zip64, kZip64EndSize) || !HasSignature(zip64, kZip64EndSignature)
                || !Zip64EndAgrees(zip64, end))
                return { EndRecords::Ambiguous };
            extent = { ReadField(zip64 + 48, 8), ReadField(zip64 + 40, 8), ReadField(zip64 + 32, 8) };
        }
        // The zip library takes whatever lies between the directory's recorded end and the end record
        // for bytes put in front of the archive.
        if (endPosition < extent.offset + extent.size || extent.offset + extent.size < extent.offset)
            return {};
        extent.start = endPosition - extent.size;
        return { EndRecords::Found, extent };
    } catch (const CFileException&) {
        return {};
    }
}

void AddZip64EndRecords(CFile& archive, std::uint64_t entries)
{
    if (entries < kClassicCountLimit)
        return;
    const std::uint64_t length = archive.GetLength();
    unsigned char end[kEndSize];
    unsigned char locator[kLocatorSize];
    try {
        if (length < kEndSize + kLocatorSize || !ReadAt(archive, length - kEndSize, end, kEndSize)
            || !HasSignature(end, kEndSignature)
            || (ReadAt(archive, length - kEndSize - kLocatorSize, locator, kLocatorSize)
                && HasSignature(locator, kLocatorSignature)))
            return;
    } catch (const CFileException&) {
        // A stream the caller opened for writing only: its archive keeps the classic count field, which
        // readers that walk the directory to its end still read whole.
        return;
    }
    const std::uint64_t zip64EndOffset = length - kEndSize;
    unsigned char records[kZip64EndSize + kLocatorSize];
    unsigned char* at = records;
    PutField(at, ReadField(reinterpret_cast<const unsigned char*>(kZip64EndSignature), 4), 4);
    PutField(at, kZip64EndSize - 12, 8); // the record's size after this field
    PutField(at, 45, 2); // made by, and needed: version 4.5, Zip64
    PutField(at, 45, 2);
    PutField(at, 0, 4); // this disk, and the directory's disk
    PutField(at, 0, 4);
    PutField(at, entries, 8); // on this disk, and in all
    PutField(at, entries, 8);
    PutField(at, ReadField(end + 12, 4), 8); // the directory's size and offset
    PutField(at, ReadField(end + 16, 4), 8);
    PutField(at, ReadField(reinterpret_cast<const unsigned char*>(kLocatorSignature), 4), 4);
    PutField(at, 0, 4); // the disk of the Zip64 end record
    PutField(at, zip64EndOffset, 8);
    PutField(at, 1, 4); // disks in all
    archive.Seek(static_cast<LONGLONG>(zip64EndOffset), CFile::begin);
    archive.Write(records, sizeof records);
    archive.Write(end, kEndSize);
}
