#pragma once
// The ZIP format's numbers as its records hold them: little-endian fields, and the sizes every side of the
// format counts with.
#include <cstddef>
#include <cstdint>

// The traditional encryption's header, before an encrypted entry's data.
inline constexpr std::size_t kEncryptionHeaderSize = 12;

// The `bytes`-byte little-endian field at `at`.
inline std::uint64_t ReadField(const unsigned char* at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}
