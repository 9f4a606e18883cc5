#include "zipformat/zip_decryption.h"

namespace {

// The CRC-32 table the keys step with, and three views of it that take work off the chain of steps
// each byte waits for: its low byte alone, and the table with bit 1 cleared (or-ing 2 into what it is
// combined with then sets it) and bit 0 kept or flipped: the two factors of the next key byte.
struct KeyTables {
    std::uint32_t crc[256];
    std::uint32_t crcLow[256];
    std::uint32_t factor[256];
    std::uint32_t otherFactor[256];
};

constexpr KeyTables MakeKeyTables()
{
    KeyTables tables {};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        tables.crc[n] = c;
        tables.crcLow[n] = c & 0xff;
        tables.factor[n] = c & ~2u;
        tables.otherFactor[n] = (c & ~2u) ^ 1u;
    }
    return tables;
}

constexpr KeyTables kTables = MakeKeyTables();

// The registers decide what pays to take off the chain. x86-64 has enough to carry the key byte's two
// factors from one byte to the next, looked up beside key2, and to hold the values computed beside the
// chain; on x86 holding them spills the keys to memory, and the factors are computed from key2.
constexpr bool kManyRegisters = sizeof(void*) >= 8;

// Hands a value on unchanged, and keeps the compiler from folding its computation back into the chain.
inline std::uint32_t OffTheChain(std::uint32_t value)
{
#if defined(__GNUC__)
    if constexpr (kManyRegisters)
        asm("" : "+r"(value));
#endif
    return value;
}

} // namespace

ZipDecryption::ZipDecryption(const char* password)
    : keys_(ZipKeys::FromPassword(password))
{
}

void ZipDecryption::Decrypt(unsigned char* data, std::size_t size)
{
    // Every byte's keys wait for the byte before, so the speed is the length of the chain from one key2
    // to the next, and whatever need not wait for it is computed beside it: the cipher byte's share of
    // the next index, key1's own product, and key2's factors. The key byte is bits 8 to 15 of t * (t ^ 1),
    // t being key2's low 16 bits with bit 1 set; those bits need only the factors' low 16 bits, so the
    // factors come straight from the tables, unmasked.
    std::uint32_t key0 = keys_.key0;
    std::uint32_t key1 = keys_.key1;
    std::uint32_t key2 = keys_.key2;
    std::uint32_t factor = key2 | 2;
    std::uint32_t otherFactor = factor ^ 1;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint32_t cipher = data[i];
        if constexpr (!kManyRegisters) {
            factor = key2 | 2;
            otherFactor = factor ^ 1;
        }
        const std::uint32_t keyByte = ((factor * otherFactor) >> 8) & 0xff;
        data[i] = static_cast<unsigned char>(cipher ^ keyByte);
        const std::uint32_t index0 = OffTheChain((key0 ^ cipher) & 0xff) ^ keyByte;
        const std::uint32_t low0 = kTables.crcLow[index0] ^ ((key0 >> 8) & 0xff);
        key0 = kTables.crc[index0] ^ (key0 >> 8);
        key1 = OffTheChain(key1 * kZipKeyMultiplier + 1) + low0 * kZipKeyMultiplier;
        const std::uint32_t index2 = (key2 & 0xff) ^ (key1 >> 24);
        const std::uint32_t high2 = key2 >> 8;
        key2 = kTables.crc[index2] ^ high2;
        if constexpr (kManyRegisters) {
            factor = kTables.factor[index2] ^ (high2 | 2);
            otherFactor = kTables.otherFactor[index2] ^ (high2 | 2);
        }
    }
    keys_ = { key0, key1, key2 };
}
