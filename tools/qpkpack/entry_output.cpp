/*
 * Writes packed pieces into zip entries through minizip's raw mode, which stores the bytes as
 * passed and takes the CRC-32 and size at closing. `Add` is the way in: a sealed piece goes
 * straight through open, write and close, while other pieces gather in the scratch file until
 * `WriteKept` copies them out. `crc_` and `dataType_` carry an entry's state between calls, so its
 * pieces must come in order, from offset 0, before the next entry begins.
 */
#include "entry_output.h"

#include "zipformat/zip64_sizes.h"

#include <zlib.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// What the zip library writes into "version made by" when it is not told otherwise.
constexpr uLong kVersionMadeBy = 0;
// The general-purpose flag that marks an entry as encrypted.
constexpr uLong kEncryptedFlag = 1;
constexpr std::size_t kScratchBlock = 1u << 20;

} // namespace

EntryOutput::EntryOutput(zipFile writer, const PackSettings& settings, CString scratchPath)
    : writer_(writer)
    , settings_(settings)
    , scratchPath_(std::move(scratchPath))
{
}

bool EntryOutput::OpenEntry(const PlannedEntry& entry)
{
    // `dataType_` must already be set, and the need for Zip64 is settled here from the planned
    // size because the local header is written before the data.
    zip_fileinfo info {};
    info.dosDate = entry.dosDate;
    info.internal_fa = InternalAttributes(dataType_);
    const bool deflated = settings_.level != 0;
    // The data arrive packed (and encrypted): the library writes the records around them.
    return zipOpenNewFileInZip4_64(writer_, entry.name, &info, nullptr, 0, nullptr, 0, nullptr,
               deflated ? Z_DEFLATED : 0, settings_.level, 1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
               kVersionMadeBy, settings_.password.IsEmpty() ? 0 : kEncryptedFlag,
               EntryNeedsZip64(entry.size, deflated) ? 1 : 0)
        == ZIP_OK;
}

bool EntryOutput::CloseEntry(const PlannedEntry& entry)
{
    return zipCloseFileInZipRaw64(writer_, entry.size, crc_) == ZIP_OK;
}

bool EntryOutput::Write(const unsigned char* data, std::size_t size)
{
    // The library takes at most 4 GiB a call.
    for (std::size_t done = 0; done < size; done += kScratchBlock) {
        // 2.5 MiB goes out as 1, 1 and 0.5 MiB; a size of 0 makes no call and succeeds.
        const auto length = static_cast<unsigned>(std::min(kScratchBlock, size - done));
        if (zipWriteInFileInZip(writer_, data + done, length) != ZIP_OK)
            return false;
    }
    return true;
}

bool EntryOutput::ScratchFailed()
{
    // Read before another call can replace it. A short write may leave no error code, and 0 would
    // tell the caller that the package failed, not the scratch file.
    scratchError_ = ::GetLastError();
    if (scratchError_ == 0)
        scratchError_ = ERROR_WRITE_FAULT;
    return false;
}

bool EntryOutput::KeepInScratch(const unsigned char* data, std::size_t size)
{
    DWORD done = 0;
    if (!::WriteFile(scratch_.Get(), data, static_cast<DWORD>(size), &done, nullptr) || done != size)
        return ScratchFailed();
    return true;
}

bool EntryOutput::WriteKept(const PlannedEntry& entry)
{
    if (!::SetFilePointerEx(scratch_.Get(), LARGE_INTEGER {}, nullptr, FILE_BEGIN))
        return ScratchFailed();
    if (!OpenEntry(entry))
        return false;
    const bool encrypted = !settings_.password.IsEmpty();
    ZipEncryption encryption(settings_.password);
    if (encrypted) {
        const HeaderSeed seed
            = settings_.contentSeeds ? ContentSeed(entry.name, crc_, entry.size) : RandomSeed();
        const EncryptionHeader header = encryption.Header(seed, crc_);
        if (!Write(header.data(), header.size()))
            return false;
    }
    std::vector<unsigned char> block(kScratchBlock);
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(scratch_.Get(), block.data(), static_cast<DWORD>(block.size()), &read, nullptr))
            return ScratchFailed();
        if (read == 0)
            break;
        // The same `encryption` object made the header, so the blocks must pass through it once
        // each, in file order.
        if (encrypted)
            encryption.Encrypt(block.data(), read);
        if (!Write(block.data(), read))
            return false;
    }
    return CloseEntry(entry);
}

bool EntryOutput::Add(const PlannedEntry& entry, const Piece& piece, const PackedPiece& packed)
{
    const bool first = piece.offset == 0;
    if (first)
        dataType_ = packed.dataType;
    // For pieces A and B, the CRC of A combined with that of B and B's length gives the CRC of AB;
    // the length is that of the unpacked data, not of `packed.bytes`.
    crc_ = first ? packed.crc : static_cast<std::uint32_t>(crc32_combine(crc_, packed.crc, piece.size));
    if (packed.sealed)
        return OpenEntry(entry) && Write(packed.bytes.data(), packed.bytes.size()) && CloseEntry(entry);
    if (first) {
        if (!scratch_.IsValid()) {
            scratch_.Reset(::CreateFileA(scratchPath_, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
            if (!scratch_.IsValid())
                return ScratchFailed();
        }
        // Entries share one scratch file: without the cut, a 3 MiB entry after a 5 MiB one would
        // drag 2 MiB of old data along.
        if (!::SetFilePointerEx(scratch_.Get(), LARGE_INTEGER {}, nullptr, FILE_BEGIN)
            || !::SetEndOfFile(scratch_.Get()))
            return ScratchFailed();
    }
    if (!KeepInScratch(packed.bytes.data(), packed.bytes.size()))
        return false;
    return !piece.last || WriteKept(entry);
}
