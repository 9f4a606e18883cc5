// The pictures of the check dialog: uncompressed DIBs of fixed size and depth per language.
#include "byte_reader.h"
#include "exe_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct ExpectedBitmap {
    WORD id;
    WORD language;
    LONG width, height;
    WORD bits;
};

// The second number is the Windows language identifier: 1041 is Japanese, 1033 US English, 2057
// British English.
const ExpectedBitmap kBitmaps[] = {
    { 7001, 1041, 556, 66, 24 },
    { 7001, 1033, 556, 60, 24 },
    { 7001, 2057, 556, 60, 24 },
    { 7003, 1041, 267, 44, 8 },
};

class Bitmaps : public ::testing::TestWithParam<ExpectedBitmap> {
protected:
    ExeResources exe_;
};

TEST_P(Bitmaps, HaveTheirSizeAndDepth)
{
    const ExpectedBitmap& expected = GetParam();
    const std::vector<BYTE> bitmap = exe_.Find(RT_BITMAP, expected.id, expected.language);
    // The reader keeps a reference to the vector, so bitmap must outlive it. An empty result makes
    // the header read fail, and the assertion below ends the test.
    ByteReader in(bitmap);
    const auto header = in.Read<BITMAPINFOHEADER>();
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(header.biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(header.biWidth, expected.width);
    EXPECT_EQ(header.biHeight, expected.height) << "bottom-up rows";
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, expected.bits);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));

    // Up to 8 bits a pixel, a palette follows the header, and biClrUsed of 0 means the full 2^bits
    // entries, 256 for the logo. The 24-bit pictures have none.
    const DWORD colors = expected.bits <= 8 ? (header.biClrUsed ? header.biClrUsed : 1u << expected.bits) : 0;
    // DIB rows are padded to 4 bytes: 556 pixels of 24 bits are 13344 bits, or 1668 bytes; 267
    // pixels of 8 bits take 268 bytes.
    const std::size_t stride = (expected.width * expected.bits + 31) / 32 * 4;
    // An exact match, so trailing bytes fail too. The 556 by 66 picture needs 40 + 0 + 1668 * 66 =
    // 110128 bytes.
    EXPECT_EQ(bitmap.size(), sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD) + stride * expected.height);
}

std::string BitmapName(const ::testing::TestParamInfo<ExpectedBitmap>& info)
{
    // Test names must be unique within the suite, so the language is part of them:
    // Bitmap7001Language1041.
    return "Bitmap" + std::to_string(info.param.id) + "Language" + std::to_string(info.param.language);
}

INSTANTIATE_TEST_SUITE_P(Launcher, Bitmaps, ::testing::ValuesIn(kBitmaps), BitmapName);

// Both English user interfaces show the same banner.
TEST(BannerBitmap, UsIsTheBritishOne)
{
    const ExeResources exe;
    EXPECT_EQ(exe.Find(RT_BITMAP, 7001, 1033), exe.Find(RT_BITMAP, 7001, 2057));
}

// The logo is black text on white: its palette holds both, and its corners are white.
TEST(LogoBitmap, IsBlackOnWhite)
{
    const std::vector<BYTE> bitmap = ExeResources().Find(RT_BITMAP, 7003, 1041);
    ByteReader in(bitmap);
    const auto header = in.Read<BITMAPINFOHEADER>();
    const DWORD colors = header.biClrUsed ? header.biClrUsed : 256;
    std::vector<RGBQUAD> palette;
    for (DWORD i = 0; i < colors; ++i)
        palette.push_back(in.Read<RGBQUAD>());
    // One check covers header and palette, because the reader's failure flag stays set.
    ASSERT_FALSE(in.Failed());
    const auto isColour = [](BYTE level) {
        return [level](const RGBQUAD& c) {
            return c.rgbRed == level && c.rgbGreen == level && c.rgbBlue == level;
        };
    };
    EXPECT_NE(std::find_if(palette.begin(), palette.end(), isColour(0)), palette.end());
    EXPECT_NE(std::find_if(palette.begin(), palette.end(), isColour(255)), palette.end());

    const std::size_t width = static_cast<std::size_t>(header.biWidth);
    const std::size_t stride = (width + 3) / 4 * 4;
    const std::size_t firstRow = in.Position();
    // With 256 colours the pixels start at 40 + 1024 = 1064, and the last row at 1064 + 268 * 43 =
    // 12588.
    const std::size_t lastRow = firstRow + stride * static_cast<std::size_t>(header.biHeight - 1);
    // Each pixel byte is a palette index. Adding width - 1 rather than stride - 1 lands on the
    // last pixel, not on the padding.
    for (std::size_t at : { firstRow, firstRow + width - 1, lastRow, lastRow + width - 1 })
        EXPECT_TRUE(isColour(255)(palette.at(bitmap.at(at)))) << "pixel at byte " << at;
}

} // namespace
