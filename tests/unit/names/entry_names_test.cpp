// Entry names as Windows reads them: each name alone, and a package's names together as one tree.
#include "names/entry_names.h"

#include "tests/runner/skip_reasons.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

namespace {

NameProblem Check(const std::string& name)
{
    return CheckEntryName(name.c_str(), static_cast<unsigned long>(name.size()));
}

// The name in the ANSI code page; where the code page cannot spell it, the other name.
std::string InCodePageOr(const wchar_t* name, const char* otherwise)
{
    char ansi[64];
    BOOL lost = FALSE;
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
    EXPECT_EQ(Check("\x83\x7C\\\x89\x5D"), NameProblem::None);
    EXPECT_EQ(Check("\x95\x5C\\AUX"), NameProblem::DeviceName);
}

// A "." part that a separator follows is the folder it stands in, as every common extractor reads it;
// whatever else the name holds is left for the rules above.
TEST(EntryNames, CurrentFolderPartsAreReadAsNothing)
{
    struct Case {
        const char* stored;
        const char* read;
        NameProblem problem;
    };
    const Case cases[] = {
        { ".\\a.txt", "a.txt", NameProblem::None },
        { ".\\.\\d\\.\\b.txt", "d\\b.txt", NameProblem::None },
        { ".\\d\\", "d\\", NameProblem::None },
        { ".\\", kCurrentFolderEntryName, NameProblem::None },
        { ".\\.\\", kCurrentFolderEntryName, NameProblem::None },
        { "a.txt", "a.txt", NameProblem::None },
        { ".\\..\\x", "..\\x", NameProblem::OutsideFolder },
        { ".\\d\\.", "d\\.", NameProblem::TrailingDotOrSpace },
        { ".", ".", NameProblem::TrailingDotOrSpace },
        { ". \\x", ". \\x", NameProblem::TrailingDotOrSpace },
        { ".\\a.", "a.", NameProblem::TrailingDotOrSpace },
        { ".\\\\x", "\\x", NameProblem::OutsideFolder },
        { "", "", NameProblem::EmptyPart },
    };
    for (const Case& c : cases) {
        const CString read = WithoutCurrentFolderParts(c.stored);
        EXPECT_STREQ(read, c.read) << "'" << c.stored << "'";
        EXPECT_EQ(Check(read.GetString()), c.problem) << "'" << c.stored << "'";
    }
}

TEST(EntryNames, ADotAfterATrailByteIsNoCurrentFolderUnderCodePage932)
{
    if (::GetACP() != 932)
        GTEST_SKIP() << kNotInThisRun << "needs code page 932";
    // 表 ends in 0x5C: "表.\x" is a folder "表." (refused), never "表" and a "." part.
    const CString read = WithoutCurrentFolderParts("\x95\x5C.\\x");
    EXPECT_STREQ(read, "\x95\x5C.\\x");
    EXPECT_EQ(Check(read.GetString()), NameProblem::TrailingDotOrSpace);
}

// The extraction folder itself is no name in it: beside it, a name shaped like a short alias opens no
// other entry's file.
TEST(EntryNameTree, TheExtractionFolderClaimsNothing)
{
    EntryNameTree tree;
    EXPECT_EQ(tree.Claim(kCurrentFolderEntryName, 0), -1);
    EXPECT_EQ(tree.Claim(kCurrentFolderEntryName, 1), -1);
    EXPECT_EQ(tree.Claim("LONGFI~1.TXT", 2), -1);
    EXPECT_TRUE(tree.ShortNameClashes().empty());
}

// The entry numbers each name clashes with when the names are claimed in this order; -1 for none.
std::vector<int> Clashes(const std::vector<std::string>& names)
{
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
        EXPECT_EQ(Clashes({ "M\xFCller.txt", "M\xDCLLER.TXT" }), (std::vector<int> { -1, 0 }));
        EXPECT_EQ(Clashes({ "\xE9t\xE9", "\xC9T\xC9" }), (std::vector<int> { -1, 0 }));
    } else if (codePage == 932) {
        // ａ and Ａ (full width); ア and あ are different characters.
        EXPECT_EQ(Clashes({ "\x82\x81.txt", "\x82\x60.txt" }), (std::vector<int> { -1, 0 }));
        EXPECT_EQ(Clashes({ "\x83\x41", "\x82\xA0" }), (std::vector<int> { -1, -1 }));
    } else {
        GTEST_SKIP() << kNotInThisRun << "needs code page 1252 or 932";
    }
}

// Each entry that shortNameClashes finds, as "short beside long" pairs of entry numbers.
std::vector<std::pair<int, int>> ShortNameClashes(const std::vector<std::string>& names)
{
    EntryNameTree tree;
    for (std::size_t i = 0; i < names.size(); ++i)
        tree.Claim(names[i].c_str(), static_cast<int>(i));
    std::vector<std::pair<int, int>> clashes;
    for (const EntryNameTree::ShortNameClash& clash : tree.ShortNameClashes())
        clashes.emplace_back(clash.shortNamed, clash.longNamed);
    std::sort(clashes.begin(), clashes.end());
    return clashes;
}

TEST(EntryNameTree, ANameShapedLikeAShortAliasBesideNamesThatGetOneMayOpenTheirFile)
{
    using Pairs = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        std::vector<std::string> names;
        Pairs clashes;
    };
    const Case cases[] = {
        { "Windows' alias after the long name", { "data\\longfilename.txt", "data\\LONGFI~1.TXT" },
            { { 1, 0 } } },
        { "Windows' alias before the long name", { "data\\longfi~1.txt", "data\\LongFileName.txt" },
            { { 0, 1 } } },
        { "Wine's alias", { "LongFileName.txt", "LONG~A1B.TXT" }, { { 1, 0 } } },
        { "an alias without extension", { "Program Files\\", "PROGRA~1\\x" }, { { 1, 0 } } },
        { "an alias of a folder, by a folder", { "a\\Long Folder\\x", "a\\LONGFO~1\\y" }, { { 1, 0 } } },
        { "a name with spaces gets an alias", { "a b.txt", "AB~1.TXT" }, { { 1, 0 } } },
        { "each folder apart", { "a\\longfilename", "b\\LONGFI~1", "b\\short.txt" }, {} },
        { "only short names beside it", { "data\\readme.txt", "data\\NOTE~1.TXT" }, {} },
        { "a tilde that is no alias's",
            { "data\\longfilename.txt", "data\\~temp.txt", "data\\a~.txt", "data\\backup~.txt~",
                "data\\notes~1.text" },
            {} },
        { "long names alone", { "data\\longfilename.txt", "data\\otherlongname.txt" }, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortNameClashes(c.names), c.clashes) << c.what;
}

TEST(EntryNames, PathsFitTheCallsThatUseThemBelowTheirFolder)
{
    // 100 characters with its separator, as a temporary folder's path may be.
    const std::string folder = "C:\\" + std::string(96, 'f') + "\\";
    struct Case {
        const char* what;
        std::string name;
        NameProblem problem;
    };
    const Case cases[] = {
        { "a file path of 259 characters", std::string(159, 'n'), NameProblem::None },
        { "a file path of 260 characters", std::string(160, 'n'), NameProblem::PathTooLong },
        { "a folder path of 247 characters", std::string(147, 'd') + "\\x", NameProblem::None },
        { "a folder path of 248 characters", std::string(148, 'd') + "\\x", NameProblem::PathTooLong },
        { "a folder entry of 248 characters", std::string(148, 'd') + "\\", NameProblem::PathTooLong },
        { "a folder entry of 247 characters", std::string(147, 'd') + "\\", NameProblem::None },
        { "a folder high up of 248 characters", std::string(100, 'd') + "\\" + std::string(47, 'e') + "\\x",
            NameProblem::PathTooLong },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckEntryPath(folder.c_str(), c.name.c_str()), c.problem) << c.what;
}

TEST(EntryNames, PathLengthsCountCharactersNotBytesUnderCodePage932)
{
    if (::GetACP() != 932)
        GTEST_SKIP() << kNotInThisRun << "needs code page 932";
    // 表 is two bytes and one character: 150 of them below "C:\temp\" make a path of 158 characters and
    // 308 bytes.
    std::string name;
    for (int i = 0; i < 150; ++i)
        name += "\x95\x5C";
    EXPECT_EQ(CheckEntryPath("C:\\temp\\", name.c_str()), NameProblem::None);
    name += std::string(102, 'n');
    EXPECT_EQ(CheckEntryPath("C:\\temp\\", name.c_str()), NameProblem::PathTooLong) << "260 characters";
}

} // namespace
