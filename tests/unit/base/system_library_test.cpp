// DLLs taken by name come from the system folder, never from beside the program.
#include "base/system_library.h"
#include "base/unique_handle.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A stand-in DLL that the build puts beside this test program: a plain search by name finds it first.
constexpr char kPlanted[] = "planted_probe.dll";

struct ResolveCase {
    const char* library;
    const char* first;
    const char* second;
    bool loaded;
    bool resolved;
};

const ResolveCase kResolveCases[] = {
    { "kernel32.dll", "GetTickCount", "GetVersion", true, true },
    { "kernel32.dll", "GetTickCount", "NoSuchFunction", true, false },
    { "no_such_library.dll", "GetTickCount", "GetVersion", false, false },
    { kPlanted, "GetTickCount", "GetVersion", false, false },
};

TEST(SystemLibrary, ResolvesAllFunctionsOrNone)
{
    for (const ResolveCase& c : kResolveCases) {
        SCOPED_TRACE(std::string(c.library) + " " + c.first + " " + c.second);
        const fw::SystemLibrary library(c.library);
        FARPROC first = nullptr;
        FARPROC second = nullptr;
        EXPECT_EQ(static_cast<bool>(library), c.loaded);
        EXPECT_EQ(library.Resolve(fw::Import(first, c.first), fw::Import(second, c.second)), c.resolved);
        EXPECT_EQ(first != nullptr, c.resolved);
        EXPECT_EQ(second != nullptr, c.resolved);
    }
}

TEST(SystemLibrary, PassesOverACopyBesideTheProgram)
{
    EXPECT_FALSE(fw::SystemLibrary(kPlanted));
    // Loaded only after that check: a DLL already loaded is found by its name alone.
    const fw::UniqueModule beside(::LoadLibraryExA(kPlanted, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR));
    EXPECT_TRUE(beside) << "the planted copy is not beside the test program";
}

// The narrowed search holds for the rest of a process, so it is tried in a child process: this one, and
// every test after this, keeps the search it had.
TEST(SystemLibrary, SearchInSystemFolderOnlyHoldsForThePlainLoadsThatFollow)
{
    ASSERT_TRUE(fw::UniqueModule(::LoadLibraryA(kPlanted))) << "a plain load does not find the planted copy";
    EXPECT_EXIT(
        {
            fw::SearchDllsInSystemFolderOnly();
            if (fw::UniqueModule(::LoadLibraryA(kPlanted)))
                std::fprintf(stderr, "the planted copy still loads\n");
            else if (!fw::UniqueModule(::LoadLibraryA("comdlg32.dll")))
                std::fprintf(stderr, "a system DLL no longer loads\n");
            else
                std::fprintf(stderr, "narrowed\n");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^narrowed\n$");
    EXPECT_TRUE(fw::UniqueModule(::LoadLibraryA(kPlanted))) << "the search stayed narrowed";
}

} // namespace
