#pragma once
// The packed bytes of an entry, read from the archive's bytes where its checked local header says they
// start, and decrypted, for the decoder.
#include "zipformat/archive_read.h"
#include "zipformat/entry_record.h"
#include "zipformat/zip_decryption.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class PackedEntry {
public:
    // The entry's data from `dataStart` (CheckLocalHeader's answer), decrypted with `password` unless it
    // is empty: then every entry is decrypted whatever its flag says, as the zip library does.
    PackedEntry(
        const ArchiveRead& archive, const char* password, const EntryRecord& record, std::uint64_t dataStart);
    PackedEntry(const PackedEntry&) = delete;
    PackedEntry& operator=(const PackedEntry&) = delete;

    // The bytes left to read, the encryption header included: a block this size takes them in one read.
    std::uint64_t Left() const { return header_ + rest_; }

    // Fills `block` (`capacity` larger than the encryption header) with the next packed bytes: their
    // count, 0 at the end, or UNZ_ERRNO, as the zip library answers, when the archive cannot give them.
    int Read(unsigned char* block, std::size_t capacity);

private:
    const ArchiveRead& archive_;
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
