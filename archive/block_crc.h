#pragma once
// The CRC-32 of bytes read a block at a time, for the writers that need an entry's CRC before its data.
#include <cstddef>
#include <cstdint>
#include <functional>

// Fills up to `size` bytes at `data`; the number filled, 0 once there is nothing more to read.
using BlockRead = std::function<std::size_t(unsigned char* data, std::size_t size)>;

// CRC-32 of every block `read` hands out until it answers 0.
std::uint32_t BlockCrc(const BlockRead& read);
