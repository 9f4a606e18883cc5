// The version block: its fixed part and the one Japanese string table, keys in order.
#include "byte_reader.h"
#include "exe_resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// One node of a version block: key, value (text for text nodes, bytes otherwise) and child nodes.
struct VersionNode {
    std::wstring key;
    WORD type = 0;
    std::vector<BYTE> value;
    std::wstring text;
    std::vector<VersionNode> children;
};

// Reads the node at offset within its own stated length, then calls itself for each child until
// that length is used up. ok is only ever cleared here, so damage at any depth reaches the first
// caller.
VersionNode ReadNode(const std::vector<BYTE>& bytes, std::size_t offset, bool& ok)
{
    const WORD length = ByteReader(bytes, offset).Read<WORD>();
    // A child of length 0 would leave its parent at the same position; clearing ok ends the
    // parent's loop.
    if (length == 0 || offset + length > bytes.size())
        ok = false;
    ByteReader in(bytes, offset, offset + length);
    in.Skip(sizeof(WORD));
    const WORD valueLength = in.Read<WORD>();
    VersionNode node;
    node.type = in.Read<WORD>();
    node.key = in.ReadString();
    in.AlignTo(sizeof(DWORD));
    // For text, the length only tells whether a value is there; ReadString finds its end.
    if (node.type == 1 && valueLength)
        node.text = in.ReadString();
    // In a binary node the length counts bytes.
    for (WORD i = 0; node.type == 0 && i < valueLength; ++i)
        node.value.push_back(in.Read<BYTE>());
    in.AlignTo(sizeof(DWORD));
    while (ok && !in.AtEnd() && !in.Failed()) {
        const std::size_t child = in.Position();
        node.children.push_back(ReadNode(bytes, child, ok));
        // The child was read through its own reader, so this one still has to step over it. A
        // child at 40 with length 30 ends at 70, and the next starts at 72.
        in.Skip(ByteReader(bytes, child).Read<WORD>());
        in.AlignTo(sizeof(DWORD));
    }
    if (in.Failed())
        ok = false;
    return node;
}

// The order matters, because the table is compared with it index by index.
const std::pair<const wchar_t*, const wchar_t*> kStrings[] = {
    { L"CompanyName", L"ORBIS-FIELD Project" },
    { L"FileDescription", L"OFViewOpen" },
    { L"FileVersion", L"6.1.6109.0" },
    { L"InternalName", L"OFViewOpen.exe" },
    { L"LegalCopyright", L"Copyright (C) ORBIS-FIELD Project" },
    { L"OriginalFilename", L"OFViewOpen.exe" },
    { L"ProductName", L"ORBIS-FIELD" },
    { L"ProductVersion", L"6.1.6109.0" },
};

class VersionBlock : public ::testing::Test {
protected:
    void SetUp() override
    {
        bytes_ = ExeResources().Find(RT_VERSION, 1, 1041);
        // A missing resource starts as a failure.
        bool ok = !bytes_.empty();
        root_ = ReadNode(bytes_, 0, ok);
        // A fatal failure in SetUp keeps the test body from running on a damaged tree.
        ASSERT_TRUE(ok) << "damaged version block";
        ASSERT_EQ(root_.key, L"VS_VERSION_INFO");
    }

    std::vector<BYTE> bytes_;
    VersionNode root_;
};

TEST_F(VersionBlock, FixedPart)
{
    ASSERT_EQ(root_.value.size(), sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    // Copied out because a byte vector does not promise the structure's alignment; the size was
    // checked just before.
    std::memcpy(&fixed, root_.value.data(), sizeof(fixed));
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    // The high word is the major and the low word the minor number, here 6.1.
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00060001u);
    // 6109 in the high word and 0 in the low word complete 6.1.6109.0, the same version as in the
    // string table.
    EXPECT_EQ(fixed.dwFileVersionLS, 6109u << 16);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00060001u);
    EXPECT_EQ(fixed.dwProductVersionLS, 6109u << 16);
    EXPECT_EQ(fixed.dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed.dwFileFlags, 0u);
    EXPECT_EQ(fixed.dwFileOS, 0x00040004u);
    EXPECT_EQ(fixed.dwFileType, 1u);
    EXPECT_EQ(fixed.dwFileSubtype, 0u);
}

TEST_F(VersionBlock, OneJapaneseStringTableWithKeysInOrder)
{
    ASSERT_EQ(root_.children.size(), 2u);
    const VersionNode& stringInfo = root_.children[0];
    EXPECT_EQ(stringInfo.key, L"StringFileInfo");
    ASSERT_EQ(stringInfo.children.size(), 1u);
    const VersionNode& table = stringInfo.children[0];
    // The key is two hexadecimal numbers: language 0x0411, Japanese, and code page 0x04b0, which
    // is 1200, UTF-16.
    EXPECT_EQ(table.key, L"041104b0");
    ASSERT_EQ(table.children.size(), std::size(kStrings));
    for (std::size_t i = 0; i < table.children.size(); ++i) {
        EXPECT_EQ(table.children[i].key, kStrings[i].first);
        EXPECT_EQ(table.children[i].type, 1);
        EXPECT_EQ(table.children[i].text, kStrings[i].second);
    }
}

TEST_F(VersionBlock, TranslationIsJapaneseUnicode)
{
    ASSERT_EQ(root_.children.size(), 2u);
    const VersionNode& varInfo = root_.children[1];
    EXPECT_EQ(varInfo.key, L"VarFileInfo");
    ASSERT_EQ(varInfo.children.size(), 1u);
    EXPECT_EQ(varInfo.children[0].key, L"Translation");
    // The same language and code page as in the string table's key, as two little-endian words.
    EXPECT_EQ(varInfo.children[0].value, (std::vector<BYTE> { 0x11, 0x04, 0xB0, 0x04 }));
}

} // namespace
