#pragma once
// Traditional PKWARE decryption ("ZipCrypto") of one entry's packed bytes, fed in order: first the
// 12-byte encryption header, then the data. Every plain byte moves the keys on.
#include <cstddef>
#include <cstdint>

class ZipDecryption {
public:
    explicit ZipDecryption(const char* password);

    // Decrypts in place.
    void Decrypt(unsigned char* data, std::size_t size);

private:
    struct Keys {
        std::uint32_t key0;
        std::uint32_t key1;
        std::uint32_t key2;
    };
    Keys keys_;
};
