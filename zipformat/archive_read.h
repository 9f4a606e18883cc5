#pragma once
// Reading an archive's bytes where the caller asks, beside the zip library's own reads.
#include <cstddef>
#include <cstdint>
#include <functional>

// Reads up to `size` bytes of the archive from `offset` into `data`; the count read: fewer at the archive's
// end, none when the read fails.
using ArchiveRead = std::function<std::size_t(std::uint64_t offset, unsigned char* data, std::size_t size)>;
