/*
 * Checks how the folder is cut from a module's path: up to and including the last backslash, and
 * empty when that folder does not exist. Scratch folders supply real paths, and the last test uses
 * the path of the running program.
 */
#include "launch/launch_paths.h"

#include "tests/runner/skip_reasons.h"
#include "tests/support/scratch_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

// "表" in code page 932 is 0x95 0x5C: its trail byte is a backslash.
#define HYO "\x95\x5C"

bool IsJapaneseCodePage() { return ::GetACP() == 932; }

TEST(ModulePaths, FolderOfModuleNeedsAnExistingFolder)
{
    ScratchFolder scratch;
    const CString folder = scratch.AddFolder("bin");
    const CString file = scratch.AddFile("file.txt");
    EXPECT_EQ(FolderOfModule(folder + "\\OFViewOpen.exe"), folder + "\\");
    EXPECT_EQ(FolderOfModule(scratch.Path() + "missing\\OFViewOpen.exe"), "");
    // Here the parent exists but is a file, so existence alone is not enough.
    EXPECT_EQ(FolderOfModule(file + "\\OFViewOpen.exe"), "");
}

TEST(ModulePaths, FolderOfModuleInShiftJisFolder)
{
    if (!IsJapaneseCodePage())
        GTEST_SKIP() << kNotInThisRun << "needs code page 932";
    ScratchFolder scratch;
    const CString folder = scratch.AddFolder(HYO);
    // Taking the trail byte for a separator would cut inside "表" and name a folder that does not exist.
    EXPECT_EQ(FolderOfModule(folder + "\\OFViewOpen.exe"), folder + "\\");
    // The path ends in the trail byte 0x5C, which must not count as a separator; the last real one
    // stands before the character.
    EXPECT_EQ(FolderOfModule(folder), scratch.Path());
    const CString nested = scratch.AddFolder(HYO "\\a" HYO);
    EXPECT_EQ(FolderOfModule(nested), folder + "\\");
}

TEST(ModulePaths, GetModuleFolderHoldsThisExecutable)
{
    DWORD error = ERROR_SUCCESS;
    const std::optional<CString> spelling = GetModuleFolder(error);
    ASSERT_TRUE(spelling.has_value());
    const CString& folder = *spelling;
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_EQ(folder.Right(1), "\\");
    char path[MAX_PATH];
    ASSERT_NE(::GetModuleFileNameA(nullptr, path, MAX_PATH), 0u);
    EXPECT_EQ(CString(path).Left(folder.GetLength()), folder);
    // No backslash in the rest means the folder was not cut too early.
    EXPECT_EQ(CString(path).Mid(folder.GetLength()).Find('\\'), -1);
}

} // namespace
