#include "piece_packing.h"

#include "piece_deflate.h"
#include "zip_encryption.h"

#include "base/unique_handle.h"

#include <zlib.h>

#include <algorithm>
#include <new>

std::vector<Piece> CutIntoPieces(const std::vector<PlannedEntry>& entries)
{
    std::vector<Piece> pieces;
    pieces.reserve(entries.size());
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const std::uint64_t size = entries[e].size;
        std::uint64_t offset = 0;
        do {
            const auto length
                = static_cast<std::uint32_t>(std::min<std::uint64_t>(kPieceSize, size - offset));
            pieces.push_back({ e, offset, length, offset + length == size });
            offset += length;
        } while (offset < size);
    }
    return pieces;
}

unsigned long InternalAttributes(int dataType) { return dataType == Z_TEXT ? 1 : 0; }

namespace {

// Reads `size` bytes at `offset`; the system's error, or ERROR_HANDLE_EOF when the file ends before.
DWORD ReadAt(HANDLE file, std::uint64_t offset, unsigned char* data, std::size_t size)
{
    while (size > 0) {
        OVERLAPPED at {};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD done = 0;
        if (!::ReadFile(file, data, static_cast<DWORD>(size), &done, &at)) {
            const DWORD error = ::GetLastError();
            return error != 0 ? error : ERROR_READ_FAULT;
        }
        if (done == 0)
            return ERROR_HANDLE_EOF;
        offset += done;
        data += done;
        size -= done;
    }
    return 0;
}

void Pack(const PlannedEntry& entry, const Piece& piece, const PackSettings& settings, PackedPiece& packed)
{
    // The piece's bytes with the window before them.
    const std::size_t before
        = static_cast<std::size_t>(std::min<std::uint64_t>(piece.offset, kDeflateWindow));
    std::vector<unsigned char> read(before + piece.size);
    if (!read.empty()) {
        const fw::UniqueFileHandle file(
            ::CreateFileA(entry.path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!file.IsValid()) {
            packed.error = ::GetLastError();
            return;
        }
        packed.error = ReadAt(file.Get(), piece.offset - before, read.data(), read.size());
        if (packed.error != 0)
            return;
    }
    const unsigned char* data = read.data() + before;
    packed.crc = static_cast<std::uint32_t>(crc32(0, data, piece.size));
    if (settings.level == 0) {
        packed.bytes.assign(data, data + piece.size);
        packed.dataType = Z_BINARY;
    } else if (!DeflatePiece({ read.data(), before, data, piece.size, piece.last }, settings.level,
                   packed.bytes, packed.dataType)) {
        packed.error = ERROR_NOT_ENOUGH_MEMORY;
        return;
    }
    if (piece.offset != 0 || !piece.last)
        return;
    // The whole entry: sealed here, beside the other workers, instead of on the package's one writer.
    packed.sealed = true;
    if (settings.password.IsEmpty())
        return;
    ZipEncryption encryption(settings.password);
    const HeaderSeed seed
        = settings.contentSeeds ? ContentSeed(entry.name, packed.crc, entry.size) : RandomSeed();
    const EncryptionHeader header = encryption.Header(seed, packed.crc);
    encryption.Encrypt(packed.bytes.data(), packed.bytes.size());
    packed.bytes.insert(packed.bytes.begin(), header.begin(), header.end());
}

} // namespace

PackedPiece PackPiece(const PlannedEntry& entry, const Piece& piece, const PackSettings& settings) noexcept
{
    PackedPiece packed;
    try {
        Pack(entry, piece, settings, packed);
    } catch (const std::exception&) {
        // Memory: the only thing the packing can throw for.
        packed = PackedPiece {};
        packed.error = ERROR_NOT_ENOUGH_MEMORY;
    }
    return packed;
}
