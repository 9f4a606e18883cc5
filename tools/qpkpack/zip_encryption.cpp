#include "zip_encryption.h"

#include <zlib.h>

#include <random>

ZipEncryption::ZipEncryption(const char* password)
    : keys_(ZipKeys::FromPassword(password))
{
}

unsigned char ZipEncryption::EncryptByte(unsigned char plain)
{
    const auto cipher = static_cast<unsigned char>(plain ^ keys_.StreamByte());
    keys_.Update(plain);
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
