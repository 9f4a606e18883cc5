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

} // namespace

std::optional<DirectoryExtent> ReadDirectoryExtent(CFile& file)
{
    try {
        const std::uint64_t length = file.GetLength();
        const unsigned reach = length < kEndSearchReach ? static_cast<unsigned>(length) : kEndSearchReach;
        std::vector<unsigned char> tail(reach);
        const std::uint64_t tailStart = length - reach;
        if (reach < kEndSize || !ReadAt(file, tailStart, tail.data(), reach))
            return std::nullopt;
        for (unsigned at = reach - kEndSize + 1; at-- > 0;) {
            const unsigned char* end = tail.data() + at;
            if (!HasSignature(end, kEndSignature))
                continue;
            DirectoryExtent extent { ReadField(end + 16, 4), ReadField(end + 12, 4), ReadField(end + 10, 2) };
            std::uint64_t endPosition = tailStart + at;
            if (at >= kLocatorSize && HasSignature(end - kLocatorSize, kLocatorSignature)) {
                unsigned char zip64[kZip64EndSize];
                endPosition = ReadField(end - kLocatorSize + 8, 8);
                if (!ReadAt(file, endPosition, zip64, kZip64EndSize)
                    || !HasSignature(zip64, kZip64EndSignature))
                    return std::nullopt;
                extent = { ReadField(zip64 + 48, 8), ReadField(zip64 + 40, 8), ReadField(zip64 + 32, 8) };
            }
            // The zip library takes whatever lies between the directory's recorded end and the end record
            // for bytes put in front of the archive.
            if (endPosition < extent.offset + extent.size || extent.offset + extent.size < extent.offset)
                return std::nullopt;
            extent.start = endPosition - extent.size;
            return extent;
        }
        return std::nullopt;
    } catch (const CFileException&) {
        return std::nullopt;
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
