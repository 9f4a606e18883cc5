/*
 * Folds each block the callback yields into one running zlib CRC-32, reusing a single buffer; no
 * data at all gives 0.
 */
#include "archive/block_crc.h"

#include "archive/entry_copy.h"

#include <zlib.h>

#include <vector>

std::uint32_t BlockCrc(const BlockRead& read)
{
    std::vector<unsigned char> buffer(kCopyBlock);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (std::size_t filled; (filled = read(buffer.data(), buffer.size())) != 0;)
        crc = crc32(crc, buffer.data(), static_cast<uInt>(filled));
    return static_cast<std::uint32_t>(crc);
}
