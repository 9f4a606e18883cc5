#include "zipformat/packed_entry.h"

#include "zipformat/zip_fields.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>

namespace {

// The zip library reads an entry's data in pieces of this size from their start, and a piece it cannot
// read whole fails its read: of a short read only the whole pieces count, so that a copy ends as the zip
// library's own read would, whatever the size of the blocks.
constexpr std::uint64_t kZipLibraryPiece = 16384;

} // namespace

PackedEntry::PackedEntry(
    const ArchiveRead& archive, const char* password, const EntryRecord& record, std::uint64_t dataStart)
    : archive_(archive)
    , packedSize_(record.packedSize)
    , next_(dataStart)
    , rest_(record.packedSize)
{
    if (password && *password) {
        decryption_.emplace(password);
        header_ = kEncryptionHeaderSize;
    }
}

int PackedEntry::Read(unsigned char* block, std::size_t capacity)
{
    if (failed_)
        return UNZ_ERRNO;
    if (rest_ == 0)
        return 0;
    const std::size_t wanted
        = header_ + static_cast<std::size_t>(std::min<std::uint64_t>(capacity - header_, rest_));
    std::size_t usable = archive_(next_, block, wanted);
    if (usable < wanted) {
        failed_ = true;
        const std::uint64_t before = packedSize_ - rest_;
        const std::uint64_t whole
            = usable < header_ ? before : (before + usable - header_) / kZipLibraryPiece * kZipLibraryPiece;
        if (whole <= before)
            return UNZ_ERRNO;
        usable = header_ + static_cast<std::size_t>(whole - before);
    }
    if (decryption_)
        decryption_->Decrypt(block, usable);
    const std::size_t data = usable - header_;
    if (header_ != 0)
        std::memmove(block, block + header_, data);
    next_ += usable;
    rest_ -= data;
    header_ = 0;
    return static_cast<int>(data);
}
