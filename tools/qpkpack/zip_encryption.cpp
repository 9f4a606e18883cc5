#include "zip_encryption.h"

#include <zlib.h>

#include <random>

namespace {

const z_crc_t* CrcTable() { return get_crc_table(); }

std::uint32_t CrcStep(std::uint32_t crc, unsigned char byte)
{
    return CrcTable()[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

} // namespace

ZipEncryption::ZipEncryption(const char* password)
    : key0_(0x12345678)
    , key1_(0x23456789)
    , key2_(0x34567890)
{
    // The keys start from the password's bytes, taken as plain bytes whose cipher nobody writes.
    for (const char* c = password; *c; ++c)
        EncryptByte(static_cast<unsigned char>(*c));
}

unsigned char ZipEncryption::EncryptByte(unsigned char plain)
{
    const std::uint32_t temp = (key2_ & 0xFFFF) | 2;
    const auto cipher = static_cast<unsigned char>(plain ^ ((temp * (temp ^ 1)) >> 8));
    key0_ = CrcStep(key0_, plain);
    key1_ = (key1_ + (key0_ & 0xFF)) * 134775813u + 1;
    key2_ = CrcStep(key2_, static_cast<unsigned char>(key1_ >> 24));
    return cipher;
}

EncryptionHeader ZipEncryption::Header(const HeaderSeed& seed, std::uint32_t crc)
{
    EncryptionHeader header {};
    for (std::size_t i = 0; i < seed.size(); ++i)
        header[i] = EncryptByte(seed[i]);
    header[10] = EncryptByte(static_cast<unsigned char>(crc >> 16));
    header[11] = EncryptByte(static_cast<unsigned char>(crc >> 24));
    return header;
}

void ZipEncryption::Encrypt(unsigned char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        data[i] = EncryptByte(data[i]);
}

HeaderSeed RandomSeed()
{
    std::random_device source;
    HeaderSeed seed {};
    for (unsigned char& byte : seed)
        byte = static_cast<unsigned char>(source());
    return seed;
}

HeaderSeed ContentSeed(const CString& name, std::uint32_t crc, std::uint64_t size)
{
    const auto* text = reinterpret_cast<const Bytef*>(name.GetString());
    const uLong nameCrc = crc32(0, text, static_cast<uInt>(name.GetLength()));
    HeaderSeed seed {};
    for (std::size_t i = 0; i < seed.size(); ++i) {
        // Each byte from its own position, so the ten are not one value repeated.
        const unsigned char facts[13] = { static_cast<unsigned char>(i), static_cast<unsigned char>(crc),
            static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc >> 16),
            static_cast<unsigned char>(crc >> 24), static_cast<unsigned char>(size),
            static_cast<unsigned char>(size >> 8), static_cast<unsigned char>(size >> 16),
            static_cast<unsigned char>(size >> 24), static_cast<unsigned char>(size >> 32),
            static_cast<unsigned char>(size >> 40), static_cast<unsigned char>(size >> 48),
            static_cast<unsigned char>(size >> 56) };
        seed[i] = static_cast<unsigned char>(crc32(nameCrc, facts, sizeof facts) >> 8);
    }
    return seed;
}
