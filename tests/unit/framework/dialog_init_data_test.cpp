// Dialog initialisation data: records up to the end mark, and no read past the data however it ends.
#include "framework/dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A record's header (id, message, length) and text; length may disagree with the text.
std::vector<BYTE> Record(WORD id, WORD message, const std::string& text, DWORD length)
{
    std::vector<BYTE> out(8 + text.size());
    std::memcpy(&out[0], &id, 2);
    std::memcpy(&out[2], &message, 2);
    std::memcpy(&out[4], &length, 4);
    std::memcpy(out.data() + 8, text.data(), text.size());
    return out;
}

std::vector<BYTE> Record(WORD id, WORD message, const std::string& text)
{
    return Record(id, message, text, static_cast<DWORD>(text.size()));
}

std::vector<BYTE> operator+(std::vector<BYTE> a, const std::vector<BYTE>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<BYTE> kEndMark { 0, 0 };

struct Case {
    const char* name;
    std::vector<BYTE> data;
    std::vector<std::string> texts; // of the records taken
};

class ParseDialogInitData : public ::testing::TestWithParam<Case> { };

TEST_P(ParseDialogInitData, TakesWholeRecordsOnly)
{
    const Case& c = GetParam();
    // A copy of exactly the data's size, so that reading past it is a fault the run time can see.
    const std::vector<BYTE> data = c.data;
    const auto records = fw::ParseDialogInitData(data.data(), data.size());
    ASSERT_EQ(records.size(), c.texts.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(records[i].data), records[i].length), c.texts[i]);
}

const Case kCases[] = {
    { "TwoRecords", Record(1002, 0x037C, "<A>1</A>") + Record(1003, 0x0143, "item") + kEndMark,
        { "<A>1</A>", "item" } },
    { "EmptyRecord", Record(7, 0x037C, "") + kEndMark, { "" } },
    { "NoEndMark", Record(1002, 0x037C, "<A>1</A>"), { "<A>1</A>" } },
    { "EndMarkFirst", kEndMark + Record(1002, 0x037C, "x"), {} },
    { "Empty", {}, {} },
    { "OneByte", { 0x10 }, {} },
    { "HeaderCutShort", Record(1002, 0x037C, "") + std::vector<BYTE> { 0xEA, 0x03, 0x7C }, { "" } },
    { "LengthPastTheEnd", Record(1002, 0x037C, "abc", 369), {} },
    { "HugeLength", Record(1002, 0x037C, "abc", 0xFFFFFFF0u), {} },
    { "SecondRecordCutShort", Record(1, 0x037C, "ok") + Record(2, 0x037C, "abc", 4), { "ok" } },
};

INSTANTIATE_TEST_SUITE_P(Data, ParseDialogInitData, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ParseDialogInitData, KeepsIdAndMessage)
{
    const std::vector<BYTE> data = Record(1002, 0x037C, "<A>1</A>") + kEndMark;
    const auto records = fw::ParseDialogInitData(data.data(), data.size());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].controlId, 1002);
    EXPECT_EQ(records[0].message, 0x037C);
}

} // namespace
