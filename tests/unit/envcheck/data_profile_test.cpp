// The data profile's counts: the parsing of one value and the reading of the file.
#include "envcheck/data_limits.h"

#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks the parser on single texts, then writes small profiles and reads them back, which shows
// that the file reader follows the same rules for signs, for values out of range and for missing
// ones. Each file lies in a scratch folder local to its test.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct ParseCase {
    const char* text;
    std::int64_t value;
};

// Blanks and one sign may lead, then digits count up to the first other character, so "0x10" gives
// 0. Out of range values stop at the nearest limit: 9223372036854775808 is one too many and gives
// kMax, while its negative is exactly kMin.
const ParseCase kParseCases[] = {
    { "", 0 },
    { "0", 0 },
    { "200000001", 200000001 },
    { "  \t42", 42 },
    { "+7", 7 },
    { "-5", -5 },
    { "12abc", 12 }, // stops at the first character that is not a digit
    { "1 000", 1 },
    { "abc", 0 },
    { "-", 0 },
    { "--5", 0 }, // one sign only
    { "0x10", 0 },
    { "1.5e9", 1 },
    { "9223372036854775807", kMax },
    { "9223372036854775808", kMax },
    { "99999999999999999999999", kMax },
    { "-9223372036854775808", kMin },
    { "-9223372036854775809", kMin },
    { "-99999999999999999999999", kMin },
};

TEST(ParseProfileCount, SignedDecimalThatSaturates)
{
    for (const ParseCase& c : kParseCases)
        EXPECT_EQ(ParseProfileCount(c.text), c.value) << '"' << c.text << '"';
}

TEST(ReadDataProfile, ReadsTheFourCounts)
{
    ScratchFolder folder;
    const CString path = folder.AddFile("profile.ini",
        "[PCTree]\r\nAllCount=150000000\r\n"
        "[Surface]\r\nTinCount=2\r\n"
        "[Doryo]\r\nMeshCount=-3\r\n"
        "[OrthoImage]\r\nOrthoImageDataCount=99999999999999999999\r\n");
    const DataProfileCounts counts = ReadDataProfile(path);
    EXPECT_EQ(counts.allCount, 150000000);
    EXPECT_EQ(counts.tinCount, 2);
    EXPECT_EQ(counts.meshCount, -3);
    // Twenty nines do not fit in 64 bits, so the value stops at the maximum.
    EXPECT_EQ(counts.orthoImageDataCount, kMax);
}

TEST(ReadDataProfile, MissingKeysAndEmptyValuesCountZero)
{
    ScratchFolder folder;
    // Covers a key without a value, a section without the key, and two sections that are absent.
    const CString path = folder.AddFile("profile.ini", "[PCTree]\r\nAllCount=\r\n[Surface]\r\nOther=5\r\n");
    const DataProfileCounts counts = ReadDataProfile(path);
    EXPECT_EQ(counts.allCount, 0);
    EXPECT_EQ(counts.tinCount, 0);
    EXPECT_EQ(counts.meshCount, 0);
    EXPECT_EQ(counts.orthoImageDataCount, 0);
}

} // namespace
