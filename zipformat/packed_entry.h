#pragma once
// The packed bytes of a reader's current entry, read from the archive's bytes and decrypted, for the
// decoder. The zip library opens the entry, checking its local header as its own read does, and says
// where the data start; the bytes themselves are read here, without the zip library's copy and CRC-32.
#include "zipformat/archive_read.h"
#include "zipformat/zip_decryption.h"

#include <unzip.h>

#include <cstddef>
#include <cstdint>
#include <optional>

class PackedEntry {
public:
    // Opens the reader's current entry, decrypted with `password` unless it is empty: then every entry
    // is decrypted whatever its flag says, as the zip library does. `packedSize` as the entry's directory
    // record gives it.
    PackedEntry(unzFile reader, const ArchiveRead& archive, const char* password, std::uint64_t packedSize);
    PackedEntry(const PackedEntry&) = delete;
    PackedEntry& operator=(const PackedEntry&) = delete;
    ~PackedEntry();

    bool Opened() const { return status_ == UNZ_OK; }
    // The zip library's status of the open.
    int OpenStatus() const { return status_; }
    int Method() const { return method_; }
    // The bytes left to read, the encryption header included: a block this size takes them in one read.
    std::uint64_t Left() const { return header_ + rest_; }

    // Fills `block` (`capacity` larger than the encryption header) with the next packed bytes: their
    // count, 0 at the end, or UNZ_ERRNO, as the zip library answers, when the archive cannot give them.
    int Read(unsigned char* block, std::size_t capacity);

private:
    unzFile reader_;
    const ArchiveRead& archive_;
    int method_ = 0;
    int status_;
    std::optional<ZipDecryption> decryption_;
    std::uint64_t packedSize_;
    // Where the next read starts in the archive, and what it still holds of the encryption header and of
    // the data behind it. The zip library reads the recorded packed size behind the header, header
    // notwithstanding.
    std::uint64_t next_ = 0;
    std::size_t header_ = 0;
    std::uint64_t rest_ = 0;
    bool failed_ = false;
};
