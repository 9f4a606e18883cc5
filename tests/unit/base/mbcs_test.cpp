#include "base/cstring.h"
#include "base/mbcs.h"

#include "tests/runner/skip_reasons.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// "表" in code page 932 is 0x95 0x5C: its trail byte is a backslash.
constexpr char kHyo[] = "\x95\x5C";

bool IsJapaneseCodePage() { return ::GetACP() == 932; }

TEST(Mbcs, ReverseFindSkipsTrailBytesInDoubleByteCodePage)
{
    if (!IsJapaneseCodePage())
        GTEST_SKIP() << kNotInThisRun << "needs code page 932";
    const CString path = CString("C:\\a\\") + kHyo;
    EXPECT_EQ(path.ReverseFind('\\'), 4);
    EXPECT_EQ(CString(kHyo).ReverseFind('\\'), -1);
    EXPECT_EQ(CString(kHyo).Find('\\'), -1);
}

// A substring search must not match inside a character: "表" (95 5C) holds a backslash, "ポ" (83 7C) holds
// '|' and "ア" (83 41) holds 'A'.
TEST(Mbcs, FindSubstringMatchesOnlyWholeCharacters)
{
    if (!IsJapaneseCodePage())
        GTEST_SKIP() << kNotInThisRun << "needs code page 932";
    const struct {
        const char* text;
        const char* sub;
        int expected;
    } cases[] = {
        { "C:\\\x95\x5C\\x", "\\", 2 },
        { "\x95\x5C", "\\", -1 },
        { "\x95\x5C\\x", "\\x", 2 },
        { "\x83\x7C|", "|", 2 },
        { "\x83\x41"
          "A",
            "A", 2 },
        { "\x83\x41", "A", -1 },
        { "\x95\x5C\x8E\xA6", "\x95\x5C", 0 },
        { "a\x95\x5C", "\x5C", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.text).Find(c.sub), c.expected) << "sub '" << c.sub << "'";
    EXPECT_EQ(CString("\x95\x5C\\\x95\x5C\\").Find("\\", 3), 5);
}

TEST(Mbcs, ReverseFindInSingleByteCodePage)
{
    if (IsJapaneseCodePage())
        GTEST_SKIP() << kNotInThisRun << "needs a single-byte code page";
    EXPECT_EQ(CString("C:\\a\\b").ReverseFind('\\'), 4);
    EXPECT_EQ(CString("\x95\x5C").ReverseFind('\\'), 1);
}

TEST(Mbcs, MakeLowerLeavesDoubleByteCharactersIntact)
{
    // 0x83 0x41 is "ア" in code page 932: its trail byte is 'A'.
    CString text("WIN32\x83\x41");
    text.MakeLower();
    if (IsJapaneseCodePage())
        EXPECT_EQ(text, "win32\x83\x41");
    else
        EXPECT_EQ(text, "win32\x83\x61");
}

// "表" as a literal to paste into paths.
#define HYO "\x95\x5C"

struct SeparatorCase {
    const char* path;
    const char* inCodePage932;
    const char* inSingleByteCodePage;
};

TEST(Paths, AppendSeparator)
{
    const SeparatorCase cases[] = {
        { "", "", "" },
        { "C:\\a", "C:\\a\\", "C:\\a\\" },
        { "C:\\a\\", "C:\\a\\", "C:\\a\\" },
        { "C:\\a/", "C:\\a/\\", "C:\\a/\\" },
        // A name ending in "表": in code page 932 no separator ends it; elsewhere 0x5C is one.
        { "C:\\" HYO, "C:\\" HYO "\\", "C:\\" HYO },
        { "C:\\" HYO "\\", "C:\\" HYO "\\", "C:\\" HYO "\\" },
    };
    for (const SeparatorCase& c : cases) {
        CString path(c.path);
        fw::AppendSeparator(path);
        EXPECT_EQ(path, IsJapaneseCodePage() ? c.inCodePage932 : c.inSingleByteCodePage) << c.path;
    }
}

TEST(CStringTest, FormatAndSlices)
{
    CString s;
    s.Format("%s-%d", "abc", 42);
    EXPECT_EQ(s, "abc-42");
    EXPECT_EQ(s.Left(3), "abc");
    EXPECT_EQ(s.Mid(4), "42");
    EXPECT_EQ(s.Right(2), "42");
    EXPECT_EQ(s.Left(99), "abc-42");
    EXPECT_EQ(s.Find("-4"), 3);
}

} // namespace
