// DLLs taken by name come from the system folder, never from beside the program.
#include "framework/system_library.h"
#include "framework/unique_handle.h"

#include <windows.h>

#include <gtest/gtest.h>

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

TEST(SystemLibrary, SearchInSystemFolderOnlyHoldsForThePlainLoadsThatFollow)
{
    ASSERT_TRUE(fw::UniqueModule(::LoadLibraryA(kPlanted))) << "a plain load does not find the planted copy";
    fw::SearchDllsInSystemFolderOnly();
    EXPECT_FALSE(fw::UniqueModule(::LoadLibraryA(kPlanted)));
    EXPECT_TRUE(fw::UniqueModule(::LoadLibraryA("comdlg32.dll"))) << "a system DLL no longer loads";
}

} // namespace
