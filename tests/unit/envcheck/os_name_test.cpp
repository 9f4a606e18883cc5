// The names of the report's OS row, from the fixed table and from the catalogue of the run's language.
#include "envcheck/os_version.h"

#include "run_language.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Casts plain numbers to OSKind and compares the names GetOSName writes, first a sample against
// fixed texts, then all kinds from 0 to 30 against each other. The numbers are the ones the
// classifier's test expects.
struct NameCase {
    int kind;
    const char* japanese; // UTF-8
    const char* english;
};

// In this sample only the former and unknown systems differ between the languages. 31 lies past
// the last kind and gets the name of 30.
const NameCase kCases[] = {
    { 0, u8"以前の Micrsoft Windows", "Former Microsoft Windows" },
    { 1, "Micrsoft Windows 2000", "Micrsoft Windows 2000" },
    { 3, "Micrsoft Windows Server 2000 ServicePack1", "Micrsoft Windows Server 2000 ServicePack1" },
    { 8, "Micrsoft Windows XP ServicePack 1", "Micrsoft Windows XP ServicePack 1" },
    { 15, "Micrsoft Windows 7 ServicePack 1", "Micrsoft Windows 7 ServicePack 1" },
    { 17, "Micrsoft Windows 8.1", "Micrsoft Windows 8.1" },
    { 18, "Micrsoft Windows 10", "Micrsoft Windows 10" },
    { 25, "Micrsoft Windows Server 2008 R2", "Micrsoft Windows Server 2008 R2" },
    { 26, "Micrsoft Windows Server 2008 R2 ServicePack 1", "Micrsoft Windows Server 2008 R2 ServicePack 1" },
    { 28, "Micrsoft Windows Server 2012 R2", "Micrsoft Windows Server 2012 R2" },
    { 29, u8"未知の Micrsoft Windows Server", "Unknown Microsoft Windows Server" },
    { 30, u8"未知の Micrsoft Windows", "Unknown Microsoft Windows" },
    { 31, u8"未知の Micrsoft Windows", "Unknown Microsoft Windows" },
};

TEST(GetOSName, NamesEachKindInTheRunsLanguage)
{
    UseOwnResources();
    for (const NameCase& c : kCases) {
        // The old text must be replaced, not added to.
        CString name = "left over";
        GetOSName(static_cast<OSKind>(c.kind), name);
        EXPECT_EQ(name.str(), IsJapaneseRun() ? Ansi(c.japanese) : std::string(c.english))
            << "kind " << c.kind;
    }
}

TEST(GetOSName, EveryKindOfTheTableHasANameOfItsOwn)
{
    UseOwnResources();
    std::set<std::string> names;
    // Stops at 30, because 31 shares its name and would count as a repeat.
    for (int kind = 0; kind <= 30; ++kind) {
        CString name;
        GetOSName(static_cast<OSKind>(kind), name);
        EXPECT_NE(name.Find("Windows"), -1) << "kind " << kind;
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(name.str()).second) << "kind " << kind << " repeats " << name.GetString();
    }
}

} // namespace
