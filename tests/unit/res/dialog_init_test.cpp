// The initialisation data of the progress dialog: one record that sets up its Cancel button.
#include "exe_resources.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr WORD kDialogInit = 240;
constexpr WORD kProgressDialog = 102;
constexpr WORD kCancelButton = IDC_BUTTON_CANCEL;
constexpr WORD kInitControlMessage = 0x037C;

struct Property {
    const char* name;
    const char* value;
};

// Each property as <name>value</name>, in this order, with nothing between them.
const Property kCancelButtonProperties[] = {
    { "MFCButton_Style", "4" },
    { "MFCButton_Autosize", "FALSE" },
    { "MFCButton_Tooltip", "" },
    { "MFCButton_FullTextTool", "TRUE" },
    { "MFCButton_CursorType", "11" },
    { "MFCButton_ImageType", "8" },
    { "MFCButton_ImageOnTop", "FALSE" },
    { "MFCButton_ImageOnRight", "FALSE" },
};

// Copies the value's bytes as they lie in memory, little-endian on Windows. Callers name T
// outright, because the record's field widths depend on it.
template <typename T> void Append(std::vector<BYTE>& out, T value)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(value));
}

// Builds the record as control id, message, text length and text, then a zero WORD where the next
// record's id would stand, which ends the list.
std::vector<BYTE> ExpectedInitData()
{
    std::string text;
    for (const Property& p : kCancelButtonProperties)
        text += std::string("<") + p.name + ">" + p.value + "</" + p.name + ">";
    std::vector<BYTE> out;
    Append<WORD>(out, kCancelButton);
    Append<WORD>(out, kInitControlMessage);
    // The length counts the bytes of the text alone; no NUL follows it.
    Append<DWORD>(out, static_cast<DWORD>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    Append<WORD>(out, 0);
    return out;
}

class ProgressDialogInit : public ::testing::TestWithParam<WORD> { };

TEST_P(ProgressDialogInit, HoldsTheCancelButtonSettings)
{
    const std::vector<BYTE> expected = ExpectedInitData();
    // Guards the table above against slips: 2 + 2 + 4 bytes of header, 369 of text and 2 of
    // terminator make 379.
    ASSERT_EQ(expected.size(), 379u);
    EXPECT_EQ(ExeResources().Find(MAKEINTRESOURCEA(kDialogInit), kProgressDialog, GetParam()), expected);
}

// The parameter is the language; both must hold the same bytes, since no property is translated.
INSTANTIATE_TEST_SUITE_P(Languages, ProgressDialogInit, ::testing::Values(WORD { 1041 }, WORD { 1033 }));

} // namespace
