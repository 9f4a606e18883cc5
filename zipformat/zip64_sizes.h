#pragma once
// When an entry must be written with Zip64 sizes (defined with the write side). minizip decides the local
// header's layout when the entry is opened, before any data is compressed, so the decision rests on the
// worst case.
#include <cstdint>

// The 32-bit size fields hold values below this; the value itself means "see the Zip64 record".
inline constexpr std::uint64_t kZip32SizeLimit = 0xFFFFFFFFu;

// Whether an entry holding `dataSize` bytes, stored or deflated, may reach the 32-bit limit in either of
// its sizes, its traditional encryption header included.
bool EntryNeedsZip64(std::uint64_t dataSize, bool deflated);
