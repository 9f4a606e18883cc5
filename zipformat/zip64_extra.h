#pragma once
// The Zip64 extended information block of a record's extra field, as the central and the local records
// hold it: each 64-bit field whose 32-bit one is full stands there, in order.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

// A 32-bit size or offset field that defers to the Zip64 block.
inline constexpr std::uint64_t kZip64Marker = 0xFFFFFFFF;

// Replaces each of `fields` (in the block's order) that holds kZip64Marker by its 64-bit value. False when
// the block is too short for them; a field stays as it is when the extra field holds no block.
bool ReadZip64Fields(
    const unsigned char* extra, std::size_t size, std::initializer_list<std::uint64_t*> fields);
