/*
 * Finds the records of a package from back to front. The end record gives the entry count and the
 * start of the central directory, each central record leads to its local header, and that header's
 * lengths lead to the data. Signatures are checked at every step before the fields behind them are
 * used. The offsets count from the start of the string, so they can be passed with it to
 * ReadField32 and WriteField32.
 */
#include "zip_layout.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Sizes of the fixed parts only; names, extra fields and comments follow them and are added where
// needed.
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kCentralRecordSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;

// Starts at the highest byte because fields are little-endian: bytes 34 12 give 0x1234. The result
// holds at most 4 bytes.
std::uint32_t Read(const std::string& bytes, std::size_t at, int size)
{
    if (at + static_cast<std::size_t>(size) > bytes.size())
        throw std::runtime_error("a record runs past the end of the package");
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

void ExpectSignature(const std::string& bytes, std::size_t at, const char* signature)
{
    if (bytes.compare(at, 4, signature, 4) != 0)
        throw std::runtime_error("no record signature where the layout expects one");
}

} // namespace

// The name must use "\". The first match in central directory order wins, and the reference lasts
// only while entries is unchanged.
const ZipEntryLayout& ZipLayout::Entry(const std::string& name) const
{
    for (const ZipEntryLayout& entry : entries) {
        std::string read = entry.name;
        std::replace(read.begin(), read.end(), '/', '\\');
        if (read == name)
            return entry;
    }
    throw std::runtime_error("the package holds no entry " + name);
}

ZipLayout ReadZipLayout(const std::string& bytes)
{
    if (bytes.size() < kEndRecordSize)
        throw std::runtime_error("too short for a package");
    ZipLayout layout {};
    layout.endRecord = bytes.size() - kEndRecordSize;
    ExpectSignature(bytes, layout.endRecord, "PK\x05\x06");
    const std::uint32_t count = Read(bytes, layout.endRecord + 10, 2);
    layout.centralDirectory = Read(bytes, layout.endRecord + 16, 4);
    std::size_t record = layout.centralDirectory;
    for (std::uint32_t i = 0; i < count; ++i) {
        ExpectSignature(bytes, record, "PK\x01\x02");
        ZipEntryLayout entry {};
        const std::uint32_t nameLength = Read(bytes, record + 28, 2);
        entry.name = bytes.substr(record + kCentralRecordSize, nameLength);
        entry.centralRecord = record;
        entry.compressedSize = Read(bytes, record + 20, 4);
        entry.localHeader = Read(bytes, record + 42, 4);
        ExpectSignature(bytes, entry.localHeader, "PK\x03\x04");
        // The name and extra lengths come from the local header, as its extra field may differ
        // from the central one. A header at 0 with a 5-byte name and no extra field puts the data
        // at 35.
        entry.data = entry.localHeader + kLocalHeaderSize + Read(bytes, entry.localHeader + 26, 2)
            + Read(bytes, entry.localHeader + 28, 2);
        layout.entries.push_back(entry);
        // Steps over the name, extra field and comment: a 5-byte name alone makes 51.
        record += kCentralRecordSize + nameLength + Read(bytes, record + 30, 2) + Read(bytes, record + 32, 2);
    }
    return layout;
}

std::uint32_t ReadField32(const std::string& bytes, std::size_t at) { return Read(bytes, at, 4); }

void WriteField32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    // Lowest byte first; the length stays the same, so offsets found earlier still hold.
    for (std::size_t i = 0; i < 4; ++i, value >>= 8)
        bytes.at(at + i) = static_cast<char>(value & 0xFF);
}
