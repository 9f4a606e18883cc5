/*
 * Compares an entry's local header with its directory record and, when they agree, computes where
 * the entry's data begin. The fixed part and the name are read in one go; the extra field is read
 * only when a size holds the Zip64 marker. A read that comes up short counts as disagreement, as
 * does a Zip64 field that cannot be read.
 */
#include "zipformat/local_header.h"

#include "zipformat/zip64_extra.h"
#include "zipformat/zip_fields.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint32_t kLocalSignature = 0x04034B50;
// Encrypted, sizes in a data descriptor, UTF-8 name: the flags that change how the entry reads.
constexpr std::uint16_t kReadingFlags = 0x0001 | 0x0008 | 0x0800;
constexpr std::uint16_t kDataDescriptorFlag = 0x0008;

bool Read(const ArchiveRead& archive, std::uint64_t offset, unsigned char* data, std::size_t size)
{
    return archive(offset, data, size) == size;
}

// The local header's CRC-32 and sizes, where the record gives them, are the record's.
bool SizesAgree(
    const ArchiveRead& archive, const EntryRecord& record, const unsigned char* header, std::uint64_t extraAt)
{
    if (ReadField(header + 14, 4) != record.crc)
        return false;
    std::uint64_t size = ReadField(header + 22, 4);
    std::uint64_t packedSize = ReadField(header + 18, 4);
    if (size == kZip64Marker || packedSize == kZip64Marker) {
        std::vector<unsigned char> extra(static_cast<std::size_t>(ReadField(header + 28, 2)));
        // The order of the two pointers matters: a Zip64 field stores the plain size before the
        // packed one.
        if (!Read(archive, extraAt, extra.data(), extra.size())
            || !ReadZip64Fields(extra.data(), extra.size(), { &size, &packedSize }))
            return false;
    }
    // A marker without a Zip64 value gives no size to disagree with.
    return (size == kZip64Marker || size == record.size)
        && (packedSize == kZip64Marker || packedSize == record.packedSize);
}

} // namespace

std::optional<std::uint64_t> CheckLocalHeader(const ArchiveRead& archive, const EntryRecord& record)
{
    std::vector<unsigned char> header(kLocalHeaderSize + record.storedNameSize);
    if (!Read(archive, record.localHeader, header.data(), header.size()))
        return std::nullopt;
    // Flags outside kReadingFlags, such as the bits for the compression level, may differ between
    // the two headers.
    const auto flag = static_cast<std::uint16_t>(ReadField(header.data() + 6, 2));
    if (ReadField(header.data(), 4) != kLocalSignature
        || (flag & kReadingFlags) != (record.flag & kReadingFlags)
        || ReadField(header.data() + 8, 2) != record.method
        || ReadField(header.data() + 26, 2) != record.storedNameSize
        || std::memcmp(header.data() + kLocalHeaderSize, record.storedName, record.storedNameSize) != 0)
        return std::nullopt;
    // For a header at 1000 with a 12-byte name, extraAt is 1000 + 30 + 12 = 1042; a 20-byte extra
    // field then puts the data at 1062.
    const std::uint64_t extraAt = record.localHeader + header.size();
    if ((record.flag & kDataDescriptorFlag) == 0 && !SizesAgree(archive, record, header.data(), extraAt))
        return std::nullopt;
    // The length comes from the local header, since its extra field may differ in size from the
    // directory's.
    return extraAt + ReadField(header.data() + 28, 2);
}
