#include "archive/zip64_sizes.h"

namespace {

constexpr std::uint64_t kEncryptionHeaderSize = 12;

// zlib's compressBound, in 64 bits: deflate never makes more of `size` bytes than this.
std::uint64_t DeflateBound(std::uint64_t size)
{
    return size + (size >> 12) + (size >> 14) + (size >> 25) + 13;
}

} // namespace

bool EntryNeedsZip64(std::uint64_t dataSize, bool deflated)
{
    const std::uint64_t largest = (deflated ? DeflateBound(dataSize) : dataSize) + kEncryptionHeaderSize;
    return largest >= kZip32SizeLimit;
}
