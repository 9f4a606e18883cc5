#include "zipformat/zip_keys.h"

#include <zlib.h>

namespace {

std::uint32_t CrcStep(std::uint32_t crc, std::uint32_t byte)
{
    return get_crc_table()[(crc ^ byte) & 0xff] ^ (crc >> 8);
}

} // namespace

ZipKeys ZipKeys::FromPassword(const char* password)
{
    ZipKeys keys { 0x12345678u, 0x23456789u, 0x34567890u };
    for (const char* p = password; *p; ++p)
        keys.Update(static_cast<unsigned char>(*p));
    return keys;
}

void ZipKeys::Update(unsigned char plain)
{
    key0 = CrcStep(key0, plain);
    key1 = (key1 + (key0 & 0xff)) * kZipKeyMultiplier + 1;
    key2 = CrcStep(key2, key1 >> 24);
}

unsigned char ZipKeys::StreamByte() const
{
    const std::uint32_t factor = (key2 & 0xffff) | 2;
    return static_cast<unsigned char>((factor * (factor ^ 1)) >> 8);
}
