#include "zipformat/zip_decryption.h"

namespace {

// The key schedule, built on single steps of the CRC-32.
inline void Advance(const z_crc_t* table, ZipDecryption::Keys& keys, unsigned char plain)
{
    keys.key0 = static_cast<std::uint32_t>(table[(keys.key0 ^ plain) & 0xff]) ^ (keys.key0 >> 8);
    keys.key1 = (keys.key1 + (keys.key0 & 0xff)) * 134775813u + 1;
    keys.key2 = static_cast<std::uint32_t>(table[(keys.key2 ^ (keys.key1 >> 24)) & 0xff]) ^ (keys.key2 >> 8);
}

} // namespace

ZipDecryption::ZipDecryption(const char* password)
    : table_(get_crc_table())
    , keys_ { 305419896u, 591751049u, 878082192u }
{
    for (const char* p = password; *p; ++p)
        Advance(table_, keys_, static_cast<unsigned char>(*p));
}

void ZipDecryption::Decrypt(unsigned char* data, std::size_t size)
{
    // Kept in locals: each byte depends on the one before, so the loop is as short as it can be.
    const z_crc_t* const table = table_;
    Keys keys = keys_;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint32_t temp = (keys.key2 & 0xffff) | 2;
        const auto plain = static_cast<unsigned char>(data[i] ^ ((temp * (temp ^ 1)) >> 8));
        data[i] = plain;
        Advance(table, keys, plain);
    }
    keys_ = keys;
}
