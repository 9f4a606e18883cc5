#pragma once
// Where the records of a ZIP package lie, so that a test can damage one of them on purpose. Classic
// records without an archive comment, as the package producer writes them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ZipEntryLayout {
    std::string name;
    std::size_t centralRecord;
    std::size_t localHeader;
    // The first byte after the local header: the encryption header when the entry is encrypted.
    std::size_t data;
    std::uint32_t compressedSize;
};

struct ZipLayout {
    std::size_t centralDirectory;
    std::size_t endRecord;
    std::vector<ZipEntryLayout> entries;

    // The entry the launcher reads under this name ("\" between folders, whichever separator is stored).
    // Throws std::runtime_error when there is none.
    const ZipEntryLayout& Entry(const std::string& name) const;
};

// Offsets of fields inside a local header and inside a central-directory record.
inline constexpr std::size_t kLocalMethodField = 8;
inline constexpr std::size_t kCentralMethodField = 10;
inline constexpr std::size_t kLocalCrcField = 14;
inline constexpr std::size_t kCentralCrcField = 16;
inline constexpr std::size_t kLocalCompressedSizeField = 18;
inline constexpr std::size_t kCentralCompressedSizeField = 20;
inline constexpr std::size_t kLocalUncompressedSizeField = 22;
inline constexpr std::size_t kCentralUncompressedSizeField = 24;
// Length of the traditional encryption header in front of an encrypted entry's data.
inline constexpr std::size_t kEncryptionHeaderSize = 12;

// Throws std::runtime_error when the bytes are not such a package.
ZipLayout ReadZipLayout(const std::string& bytes);

// A little-endian 32-bit field of the package.
std::uint32_t ReadField32(const std::string& bytes, std::size_t at);
void WriteField32(std::string& bytes, std::size_t at, std::uint32_t value);
