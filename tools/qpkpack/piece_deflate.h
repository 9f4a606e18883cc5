#pragma once
// One piece of an entry's data deflated on its own, so that pieces deflate on many cores and still join
// into the one deflate stream of the entry: primed with the 32 KiB before it, so that it loses next to
// nothing against one stream, and, unless it is the last, ended on a byte boundary with an empty stored
// block and no final block, where the next piece's blocks begin.
#include <cstddef>
#include <vector>

// The 32 KiB window deflate looks back into.
inline constexpr std::size_t kDeflateWindow = 32768;

struct PieceInput {
    const unsigned char* dictionary; // the piece's preceding bytes, at most kDeflateWindow
    std::size_t dictionarySize;
    const unsigned char* data;
    std::size_t size;
    bool last;
};

// Deflates at `level` (1-9) into `out`; `dataType` receives zlib's guess of text or binary. False only when
// zlib fails (out of memory).
[[nodiscard]] bool DeflatePiece(
    const PieceInput& piece, int level, std::vector<unsigned char>& out, int& dataType);
