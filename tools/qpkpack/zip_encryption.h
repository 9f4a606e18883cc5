#pragma once
// The traditional PKWARE encryption of one entry's packed bytes, led by its twelve-byte header. Each byte's
// key depends on every byte before it, so one entry encrypts on one thread.
#include "base/cstring.h"
#include "zipformat/zip_keys.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The header's first ten bytes, before they are encrypted.
using HeaderSeed = std::array<unsigned char, 10>;
using EncryptionHeader = std::array<unsigned char, 12>;

class ZipEncryption {
public:
    explicit ZipEncryption(const char* password);

    // The encrypted header: the seed, then the CRC-32's two high bytes, by which readers check the password.
    [[nodiscard]] EncryptionHeader Header(const HeaderSeed& seed, std::uint32_t crc);
    // Encrypts the bytes that follow the header (or follow the bytes of the call before), in place.
    void Encrypt(unsigned char* data, std::size_t size);

private:
    unsigned char EncryptByte(unsigned char plain);

    ZipKeys keys_;
};

// A seed from the system's random source, as packers draw it.
HeaderSeed RandomSeed();
// A seed that the entry's name, CRC-32 and size decide: the same entry gives the same header.
HeaderSeed ContentSeed(const CString& name, std::uint32_t crc, std::uint64_t size);
