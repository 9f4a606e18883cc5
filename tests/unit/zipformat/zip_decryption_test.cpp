// The decryption against the zip library's own encryption: every byte of a long random stream, whatever
// pieces it is fed in, since the keys carry from one piece to the next.
#include "zipformat/zip_decryption.h"

#include "tests/support/test_names.h"

#include <crypt.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <random>
#include <vector>

namespace {

// The zip library's encryption of `plain` with `password`, encryption header left out.
std::vector<unsigned char> EncryptedByZipLibrary(
    const std::vector<unsigned char>& plain, const char* password)
{
    unsigned long table[256];
    std::copy_n(get_crc_table(), 256, table);
    unsigned long keys[3];
    init_keys(password, keys, table);
    std::vector<unsigned char> cipher(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        int keyByte;
        cipher[i] = static_cast<unsigned char>(zencode(keys, table, plain[i], keyByte));
    }
    return cipher;
}

struct PieceCase {
    const char* what;
    std::vector<std::size_t> pieces; // the last one repeats to the end
};

void PrintTo(const PieceCase& piece, std::ostream* out) { *out << piece.what; }

class DecryptionPieces : public testing::TestWithParam<PieceCase> { };

TEST_P(DecryptionPieces, GiveTheZipLibrarysPlainBytes)
{
    std::vector<unsigned char> plain(3u << 20);
    std::mt19937 random(43);
    for (unsigned char& byte : plain)
        byte = static_cast<unsigned char>(random());
    // A password byte above 127, which a signed char would carry into the keys differently.
    const char password[] = "pass\xe9word";
    std::vector<unsigned char> data = EncryptedByZipLibrary(plain, password);

    ZipDecryption decryption(password);
    const std::vector<std::size_t>& pieces = GetParam().pieces;
    std::size_t at = 0;
    for (std::size_t n = 0; at < data.size(); ++n) {
        const std::size_t piece = std::min(pieces[std::min(n, pieces.size() - 1)], data.size() - at);
        decryption.Decrypt(data.data() + at, piece);
        at += piece;
    }
    const auto differs = std::mismatch(data.begin(), data.end(), plain.begin());
    EXPECT_EQ(differs.first, data.end()) << "first wrong byte at " << (differs.first - data.begin());
}

INSTANTIATE_TEST_SUITE_P(ZipDecryption, DecryptionPieces,
    testing::Values(PieceCase { "all at once", { 3u << 20 } },
        PieceCase { "an encryption header, then pipeline blocks", { 12, 256 * 1024 } },
        PieceCase { "single bytes, then odd sizes", { 1, 1, 1, 0, 1, 7, 4093, 65536, 100003 } }),
    [](const testing::TestParamInfo<PieceCase>& info) { return AlphanumericName(info.param.what); });

} // namespace
