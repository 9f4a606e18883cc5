// The launcher's icon group: five 32-bit images in a fixed order, each image matching its directory entry.
#include "byte_reader.h"
#include "exe_resources.h"
#include "base/unique_handle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr WORD kJapanese = 1041;
constexpr WORD kIconGroup = 6001;
const int kImageSizes[] = { 24, 32, 48, 256, 16 };

using fw::UniqueIcon;

#pragma pack(push, 2)
// The fields end at byte 14. Default alignment would round the size up to 16, and each entry after
// the first would be read from the wrong place.
struct GroupEntry {
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInRes;
    WORD id;
};
#pragma pack(pop)

struct ImageFormat {
    int width = 0, height = 0, bitsPerPixel = 0;
};

// A 32-bit image is a DIB (height counts the colour rows and the mask) or a PNG with 8-bit RGBA.
ImageFormat ReadImageFormat(const std::vector<BYTE>& image)
{
    static const BYTE kPngSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    ImageFormat format;
    // The 26 bytes reach up to the colour type at index 25, the last byte read below.
    if (image.size() >= 26 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), image.begin())) {
        const auto bigEndian = [&](std::size_t at) {
            return image[at] << 24 | image[at + 1] << 16 | image[at + 2] << 8 | image[at + 3];
        };
        // The header chunk of a PNG comes first, with the width at byte 16 and the height at byte
        // 20, both big-endian.
        format.width = bigEndian(16);
        format.height = bigEndian(20);
        // Colour type 6 is RGBA: 8 bits in each of 4 channels give 32. Other colour types report 0
        // and so fail the comparison with 32.
        format.bitsPerPixel = image[25] == 6 ? image[24] * 4 : 0;
        return format;
    }
    ByteReader in(image);
    if (in.Read<DWORD>() != sizeof(BITMAPINFOHEADER))
        return format;
    format.width = in.Read<LONG>();
    // Halving leaves the colour rows alone: a 48 pixel image states a height of 96.
    format.height = in.Read<LONG>() / 2;
    // Steps over the plane count, which stands before the bit count.
    in.Read<WORD>();
    format.bitsPerPixel = in.Read<WORD>();
    return format;
}

TEST(Icon, GroupListsFive32BitImagesInOrder)
{
    const ExeResources exe;
    const std::vector<BYTE> group = exe.Find(RT_GROUP_ICON, kIconGroup, kJapanese);
    ByteReader in(group);
    EXPECT_EQ(in.Read<WORD>(), 0);
    EXPECT_EQ(in.Read<WORD>(), 1) << "icon, not cursor";
    const WORD count = in.Read<WORD>();
    // Fatal on a mismatch, because the loop reads one entry for each expected size.
    ASSERT_EQ(count, std::size(kImageSizes));

    for (int size : kImageSizes) {
        SCOPED_TRACE(std::to_string(size) + " px");
        const auto entry = in.Read<GroupEntry>();
        // The directory keeps each side in one byte, so 256 is stored as 0: 256 % 256 is 0, while
        // 48 % 256 stays 48.
        EXPECT_EQ(entry.width, size % 256);
        EXPECT_EQ(entry.height, size % 256);
        EXPECT_EQ(entry.planes, 1);
        EXPECT_EQ(entry.bitCount, 32);

        const std::vector<BYTE> image = exe.Find(RT_ICON, entry.id, kJapanese);
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(entry.bytesInRes, image.size());
        const ImageFormat format = ReadImageFormat(image);
        EXPECT_EQ(format.width, size);
        EXPECT_EQ(format.height, size);
        EXPECT_EQ(format.bitsPerPixel, 32);

        // The platform itself accepts the image at its size.
        const UniqueIcon icon(::CreateIconFromResourceEx(const_cast<BYTE*>(image.data()),
            static_cast<DWORD>(image.size()), TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR));
        ICONINFO info {};
        ASSERT_TRUE(icon && ::GetIconInfo(icon.Get(), &info));
        // GetIconInfo creates both bitmaps for the caller, so each gets an owner before any check
        // can leave the test.
        const fw::UniqueGdiObject colour(info.hbmColor), mask(info.hbmMask);
        BITMAP bitmap {};
        ASSERT_TRUE(::GetObjectW(colour.Get(), sizeof(bitmap), &bitmap));
        EXPECT_EQ(bitmap.bmWidth, size);
        EXPECT_EQ(bitmap.bmHeight, size);
    }
    EXPECT_FALSE(in.Failed());
}

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names)
{
    // A numbered name has its number in the low word of the pointer; a text name has no number to
    // collect.
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<WORD>*>(names)->push_back(LOWORD(reinterpret_cast<ULONG_PTR>(name)));
    // TRUE keeps the enumeration going, so a second group would show up in the list.
    return TRUE;
}

// The shell shows the lowest-numbered group as the program's icon.
TEST(Icon, IsTheOnlyIconGroup)
{
    const ExeResources exe;
    std::vector<WORD> groups;
    ::EnumResourceNamesW(exe.Module(), reinterpret_cast<LPCWSTR>(RT_GROUP_ICON), CollectName,
        reinterpret_cast<LONG_PTR>(&groups));
    EXPECT_EQ(groups, std::vector<WORD> { kIconGroup });
}

} // namespace
