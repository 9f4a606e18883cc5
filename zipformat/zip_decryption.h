#pragma once
// Traditional PKWARE decryption ("ZipCrypto") of one entry's packed bytes, fed in order: first the
// 12-byte encryption header, then the data. Every plain byte moves the keys on.
#include "zipformat/zip_keys.h"

#include <cstddef>

class ZipDecryption {
public:
    explicit ZipDecryption(const char* password);

    // Decrypts in place.
    void Decrypt(unsigned char* data, std::size_t size);

private:
    ZipKeys keys_;
};
