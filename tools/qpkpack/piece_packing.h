#pragma once
// An entry's data cut into pieces that pack on any core: each piece read from its file once (with the 32
// KiB before it, which primes its deflate), its CRC-32 taken and its bytes deflated or stored. An entry of
// one piece, which is most entries, leaves its worker encrypted behind its header, whole.
#include "package_plan.h"

#include "base/cstring.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Pieces are cut at this size, whatever the machine, so that a package's bytes never depend on its cores.
inline constexpr std::uint32_t kPieceSize = 4u << 20;

struct Piece {
    std::size_t entry; // its number among the planned entries
    std::uint64_t offset;
    std::uint32_t size;
    bool last; // of its entry
};

struct PackSettings {
    int level; // 0 stores
    CString password; // empty: no encryption
    bool contentSeeds; // encryption headers from the entries' content and names instead of chance
};

struct PackedPiece {
    std::vector<unsigned char> bytes;
    std::uint32_t crc = 0; // of the piece's own data
    int dataType = 0; // zlib's guess, text or binary, from the piece's first block
    bool sealed = false; // the whole entry, encrypted behind its header when there is a password
    DWORD error = 0; // the system's error reading the piece, or ERROR_NOT_ENOUGH_MEMORY; 0 when packed
};

// Every entry's pieces in the entries' order; a folder or an empty file is one piece of no bytes.
std::vector<Piece> CutIntoPieces(const std::vector<PlannedEntry>& entries);

// Packs one piece of `entry`. Never throws.
PackedPiece PackPiece(const PlannedEntry& entry, const Piece& piece, const PackSettings& settings) noexcept;

// zip_fileinfo's internal attributes for an entry whose first piece has `dataType`, as the zip library
// sets them when it deflates itself.
unsigned long InternalAttributes(int dataType);
