#pragma once
// The three keys of the traditional PKWARE cipher ("ZipCrypto"), which its encryption and its decryption
// move on alike: from their fixed start through the password's bytes, then by every plain byte.
#include <cstdint>

inline constexpr std::uint32_t kZipKeyMultiplier = 134775813u;

struct ZipKeys {
    std::uint32_t key0;
    std::uint32_t key1;
    std::uint32_t key2;

    // The keys at their start, moved on by the password's bytes.
    static ZipKeys FromPassword(const char* password);
    // Moves the keys on by one plain byte.
    void Update(unsigned char plain);
    // The byte the next plain byte is combined with.
    unsigned char StreamByte() const;
};
