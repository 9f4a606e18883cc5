// Entry names as Windows reads them: each name alone, and a package's names together as one tree.
#include "archive/entry_names.h"

#include "tests/runner/skip_reasons.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Passes the name's true length, so a verdict comes from the characters alone; the TooLong check
// calls CheckEntryName itself to state another length.
NameProblem Check(const std::string& name)
{
    return CheckEntryName(name.c_str(), static_cast<unsigned long>(name.size()));
}

// The name in the ANSI code page; where the code page cannot spell it, the other name.
std::string InCodePageOr(const wchar_t* name, const char* otherwise)
{
    char ansi[64];
    BOOL lost = FALSE;
    // Without best fit, a character the code page lacks sets `lost` instead of turning quietly
    // into a look-alike such as a plain 1. Code page 1252 has the superscript one, so the name
    // itself is tested there; 932 has not, so the other name is. The length counts the terminator
    // and is 0 on failure.
    const int length
        = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name, -1, ansi, sizeof(ansi), nullptr, &lost);
    return length > 0 && !lost ? std::string(ansi) : std::string(otherwise);
}

TEST(EntryNames, EachRuleAndEachWayOfSpellingIt)
{
    struct Case {
        std::string name;
        NameProblem problem;
    };
    // Several rows fit two rules and fix which one answers. "a\.. \x" is OutsideFolder although
    // its part ends in a space, and "NUL." is a DeviceName although it ends in a dot. One letter
    // before a colon is a drive ("C:x"), more are a reserved character ("ab:stream"). A device
    // counts by what stands before the first dot, spaces dropped ("Con.tar.gz", "prn .txt"), and
    // as a folder too. The first ten rows are near misses that must pass, such as "COM0" and
    // "LPT10.txt".
    const Case cases[] = {
        { "a.txt", NameProblem::None },
        { "DataF\\profile.ini", NameProblem::None },
        { "a\\b\\", NameProblem::None },
        { "..a\\b", NameProblem::None },
        { " leading space\\x", NameProblem::None },
        { "console.txt", NameProblem::None },
        { "COM0", NameProblem::None },
        { "LPT10.txt", NameProblem::None },
        { "aux_data\\x", NameProblem::None },
        { std::string(259, 'n'), NameProblem::None },
        { "..\\x", NameProblem::OutsideFolder },
        { "a\\..\\..\\x", NameProblem::OutsideFolder },
        { "a\\..", NameProblem::OutsideFolder },
        { "a\\.. \\x", NameProblem::OutsideFolder },
        { "a\\...\\x", NameProblem::OutsideFolder },
        { "\\x", NameProblem::OutsideFolder },
        { "\\\\server\\x", NameProblem::OutsideFolder },
        { "C:\\x", NameProblem::OutsideFolder },
        { "C:x", NameProblem::OutsideFolder },
        { "", NameProblem::EmptyPart },
        { "a\\\\b", NameProblem::EmptyPart },
        { "ab:stream", NameProblem::ReservedCharacter },
        { "a<b", NameProblem::ReservedCharacter },
        { "a>b", NameProblem::ReservedCharacter },
        { "a\"b", NameProblem::ReservedCharacter },
        { "a|b", NameProblem::ReservedCharacter },
        { "a?b", NameProblem::ReservedCharacter },
        { "a*b\\x", NameProblem::ReservedCharacter },
        { "tab\tname", NameProblem::ReservedCharacter },
        { "\x1F", NameProblem::ReservedCharacter },
        { "name.", NameProblem::TrailingDotOrSpace },
        { "name ", NameProblem::TrailingDotOrSpace },
        { "folder.\\x", NameProblem::TrailingDotOrSpace },
        { ".\\x", NameProblem::TrailingDotOrSpace },
        { "AUX", NameProblem::DeviceName },
        { "data\\nul.txt", NameProblem::DeviceName },
        { "data\\COM1.log", NameProblem::DeviceName },
        { "lpt9", NameProblem::DeviceName },
        { "Con.tar.gz", NameProblem::DeviceName },
        { "prn .txt", NameProblem::DeviceName },
        { "NUL.", NameProblem::DeviceName },
        { "CONOUT$", NameProblem::DeviceName },
        { "CONIN$", NameProblem::DeviceName },
        { "data\\conin$.txt", NameProblem::DeviceName },
        { InCodePageOr(L"COM\u00B9", "COM1"), NameProblem::DeviceName },
        { InCodePageOr(L"lpt\u00B3.log", "LPT3.log"), NameProblem::DeviceName },
        { "con\\x.txt", NameProblem::DeviceName },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.name), c.problem) << "'" << c.name << "'";
    // The same 259 characters pass in the table above; only the stated length of 260 makes the
    // difference.
    EXPECT_EQ(CheckEntryName(std::string(259, 'n').c_str(), 260), NameProblem::TooLong)
        << "a name the buffer cut is another name";
}

TEST(EntryNames, TrailBytesAreNoPunctuationUnderCodePage932)
{
    if (::GetACP() != 932)
        GTEST_SKIP() << kNotInThisRun << "needs code page 932";
    // 表 ends in 0x5C, ポ in 0x7C ('|'), 榎 in 0x5D: none of them is a separator or a reserved character.
    // Split at the trail byte, "表..\x" would climb out; whole, its first part only ends in dots.
    EXPECT_EQ(Check("\x95\x5C..\\x"), NameProblem::TrailingDotOrSpace);
    // Only the 0x5C in the middle separates: two parts of one character each. Read byte by byte,
    // the 0x7C before it would be a reserved character.
    EXPECT_EQ(Check("\x83\x7C\\\x89\x5D"), NameProblem::None);
    // The first 0x5C belongs to the character, the second separates. Taken for two separators,
    // they would enclose an empty part.
    EXPECT_EQ(Check("\x95\x5C\\AUX"), NameProblem::DeviceName);
}

// The entry numbers each name clashes with when the names are claimed in this order; -1 for none.
std::vector<int> Clashes(const std::vector<std::string>& names)
{
    // A fresh tree for each list, so an entry's number is its position in that list and an
    // expected clash points back to an earlier name.
    EntryNameTree tree;
    std::vector<int> clashes;
    for (std::size_t i = 0; i < names.size(); ++i)
        clashes.push_back(tree.Claim(names[i].c_str(), static_cast<int>(i)));
    return clashes;
}

TEST(EntryNameTree, NamesWindowsTakesForOneFileOrFolderClash)
{
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<int> clashes;
    };
    // A closing backslash marks a folder entry. Folders may be named again and again, by their own
    // entries or by files below them, but a file's name may be taken once and not serve as a
    // folder. For "data\node\x.txt" followed by "Data\Node", entry 0 has already made node a
    // folder, so claiming it as a file answers 0.
    const Case cases[] = {
        { "distinct names", { "a\\x", "a\\y", "b\\x", "x" }, { -1, -1, -1, -1 } },
        { "one name twice", { "data\\dup.bin", "data\\dup.bin" }, { -1, 0 } },
        { "names that differ in case", { "data\\Case.bin", "DATA\\case.BIN" }, { -1, 0 } },
        { "a file used as a folder", { "data\\node", "data\\node\\x.txt" }, { -1, 0 } },
        { "a folder used as a file", { "data\\node\\x.txt", "Data\\Node" }, { -1, 0 } },
        { "a folder entry beside its files", { "data\\", "data\\x", "DATA\\", "data\\sub\\" },
            { -1, -1, -1, -1 } },
        { "a folder entry of a file's name", { "data\\x", "data\\X\\" }, { -1, 0 } },
        { "the second clash names its first", { "a", "b", "A" }, { -1, -1, 0 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Clashes(c.names), c.clashes) << c.what;
}

TEST(EntryNameTree, LettersOfEveryScriptFoldAsTheFileSystemFoldsThem)
{
    // Accented Latin and full-width letters have upper cases too; kana and kanji have none.
    const UINT codePage = ::GetACP();
    if (codePage == 1252) {
        // Folding only A to Z would leave 0xFC and 0xDC different and miss the clash.
        EXPECT_EQ(Clashes({ "M\xFCller.txt", "M\xDCLLER.TXT" }), (std::vector<int> { -1, 0 }));
        EXPECT_EQ(Clashes({ "\xE9t\xE9", "\xC9T\xC9" }), (std::vector<int> { -1, 0 }));
    } else if (codePage == 932) {
        // ａ and Ａ (full width); ア and あ are different characters.
        EXPECT_EQ(Clashes({ "\x82\x81.txt", "\x82\x60.txt" }), (std::vector<int> { -1, 0 }));
        // The opposite check: folding must not join characters that merely sound alike.
        EXPECT_EQ(Clashes({ "\x83\x41", "\x82\xA0" }), (std::vector<int> { -1, -1 }));
    } else {
        GTEST_SKIP() << kNotInThisRun << "needs code page 1252 or 932";
    }
}

} // namespace
