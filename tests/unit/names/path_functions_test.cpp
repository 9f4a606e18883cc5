/*
 * Exercises the path functions in two ways: CreatePathFolders makes real folders below a scratch
 * folder, while GetFolderPart, GetFileNamePart and GetCommonFolder get plain strings. Both slashes
 * count as separators, and a returned folder keeps its last one. The tests with double-byte names
 * skip themselves unless the ANSI code page is 932, because the same bytes are other characters
 * elsewhere.
 */
#include "names/path_functions.h"

#include "tests/runner/skip_reasons.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/working_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

bool IsJapaneseCodePage() { return ::GetACP() == 932; }

TEST(CreatePathFolders, MakesEveryFolderUpToTheLastSeparator)
{
    ScratchFolder scratch;
    EXPECT_TRUE(CreatePathFolders(scratch["p\\q\\r.txt"]));
    EXPECT_TRUE(IsFolder(scratch["p"]));
    EXPECT_TRUE(IsFolder(scratch["p\\q"]));
    EXPECT_FALSE(Exists(scratch["p\\q\\r.txt"]));
    // Existing folders are fine, forward slashes separate too.
    EXPECT_TRUE(CreatePathFolders(scratch["p/q/s/t"]));
    EXPECT_TRUE(IsFolder(scratch["p\\q\\s"]));
}

TEST(CreatePathFolders, RefusesRelativePaths)
{
    ScratchFolder scratch;
    // Relative paths resolve against the working folder, so a wrongly accepted "rel\folder\x.txt"
    // would leave its folder in the scratch folder, where the last check looks.
    const WorkingFolder inScratch(scratch.Path());
    EXPECT_FALSE(CreatePathFolders("rel\\folder\\x.txt"));
    EXPECT_FALSE(CreatePathFolders("C:rel\\x.txt"));
    EXPECT_FALSE(CreatePathFolders("\\rooted\\x.txt"));
    EXPECT_FALSE(IsFolder(scratch["rel"]));
}

TEST(CreatePathFolders, FailsWhenAFileStandsInTheWay)
{
    ScratchFolder scratch;
    // The name exists but is no folder, so an "already exists" answer alone must not pass for
    // success.
    WriteBytes(scratch["file"], "x");
    EXPECT_FALSE(CreatePathFolders(scratch["file\\below\\x.txt"]));
}

TEST(CreatePathFolders, ManyThreadsCreatingTheSameFoldersAllSucceed)
{
    ScratchFolder scratch;
    const CString path = scratch["a\\b\\c\\d\\e\\f\\g\\x.txt"];
    std::atomic<bool> go { false };
    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            // Holds the threads back until all eight have started, so that they compete for the
            // same folders. One that finds a folder just made by another must go on, not fail.
            while (!go)
                std::this_thread::yield();
            if (!CreatePathFolders(path))
                ++failures;
        });
    go = true;
    // The threads use path, go and failures by reference, so they must end before the count is
    // read and those locals go.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(IsFolder(scratch["a\\b\\c\\d\\e\\f\\g"]));
}

TEST(PathParts, SplitAtTheLastSeparator)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        { "C:\\a\\b.txt", "C:\\a\\", "b.txt" },
        { "a/b/c", "a/b/", "c" },
        { "name", "", "name" },
        { "C:\\a\\", "C:\\a\\", "" },
        { "", "", "" },
        { "a\\b/c\\d", "a\\b/c\\", "d" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFolderPart(c.path), c.folder) << c.path;
        EXPECT_EQ(GetFileNamePart(c.path), c.name) << c.path;
    }
}

TEST(PathParts, TrailByteBackslashIsNoSeparatorUnderCodePage932)
{
    if (!IsJapaneseCodePage())
        GTEST_SKIP() << kNotInThisRun << "needs code page 932";
    // "表" is 95 5C, "ソ" is 83 5C.
    EXPECT_EQ(GetFolderPart("C:\\\x95\x5C\\\x83\x5C.txt"), "C:\\\x95\x5C\\");
    // The name's last byte is 0x5C, so a search by bytes would split after it and return an empty
    // name.
    EXPECT_EQ(GetFileNamePart("C:\\a\\\x83\x5C"), "\x83\x5C");
    EXPECT_EQ(GetFolderPart("\x95\x5C"), "");
}

// The shared text is cut back to a whole folder: "C:\ab\x" and "C:\ac\y" share "C:\a", which gives
// "C:\". Letter case counts, so "a" and "A" differ.
TEST(GetCommonFolder, LongestSharedFolder)
{
    struct Case {
        std::vector<const char*> paths;
        const char* common;
    };
    const Case cases[] = {
        { {}, "" },
        { { "C:\\a\\b\\x.txt" }, "C:\\a\\b\\" },
        { { "C:\\a\\b\\x.txt", "C:\\a\\c" }, "C:\\a\\" },
        { { "C:\\ab\\x", "C:\\ac\\y" }, "C:\\" },
        { { "C:\\a\\x", "C:\\A\\y" }, "C:\\" },
        { { "C:\\a\\b\\", "C:\\a\\b\\c\\d" }, "C:\\a\\b\\" },
        // Nothing shared stays nothing shared, whatever follows.
        { { "C:\\a\\x", "D:\\a\\y", "C:\\a\\z" }, "" },
    };
    for (const Case& c : cases) {
        CStringArray paths;
        for (const char* p : c.paths)
            paths.Add(p);
        EXPECT_EQ(GetCommonFolder(paths), c.common) << (c.paths.empty() ? "(none)" : c.paths.front());
    }
}

TEST(GetCommonFolder, SharedLeadByteIsNoSeparatorUnderCodePage932)
{
    if (!IsJapaneseCodePage())
        GTEST_SKIP() << kNotInThisRun << "needs code page 932";
    CStringArray paths;
    paths.Add("C:\\\x95\x5C\\a");
    paths.Add("C:\\\x95\x5Cx\\b");
    // Both paths begin with the bytes of "C:\表", whose last byte is 0x5C. Taken for a separator,
    // it would make "C:\表" the common folder, though the folders are "表" and "表x".
    EXPECT_EQ(GetCommonFolder(paths), "C:\\");
}

} // namespace
