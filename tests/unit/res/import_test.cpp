// The launcher's import table names only the system's known DLLs, which Windows maps from the system
// folder whatever the search order. Any other DLL is loaded at run time from the system folder, so a
// file of its name beside the launcher never runs inside it.
#include "byte_reader.h"
#include "pe_image.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// The known DLLs that Windows 7 SP1 and Windows 10 share (the registry value list "KnownDLLs" under
// HKLM\SYSTEM\CurrentControlSet\Control\Session Manager), and ntdll, mapped into every process first.
const char* const kKnownDlls[] = {
    "advapi32.dll",
    "clbcatq.dll",
    "comdlg32.dll",
    "difxapi.dll",
    "gdi32.dll",
    "imagehlp.dll",
    "imm32.dll",
    "kernel32.dll",
    "msctf.dll",
    "msvcrt.dll",
    "normaliz.dll",
    "nsi.dll",
    "ntdll.dll",
    "ole32.dll",
    "oleaut32.dll",
    "psapi.dll",
    "rpcrt4.dll",
    "sechost.dll",
    "setupapi.dll",
    "shell32.dll",
    "shlwapi.dll",
    "user32.dll",
    "wldap32.dll",
    "ws2_32.dll",
};

bool IsKnownDll(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(kKnownDlls), std::end(kKnownDlls), name) != std::end(kKnownDlls);
}

std::vector<std::string> ImportedDlls(const std::vector<BYTE>& file, const PeImage& image)
{
    std::vector<std::string> names;
    const auto at = image.Offset(image.Directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress);
    if (!at)
        return names;
    ByteReader in(file, *at);
    for (auto d = in.Read<IMAGE_IMPORT_DESCRIPTOR>(); d.Name != 0 && !in.Failed();
         d = in.Read<IMAGE_IMPORT_DESCRIPTOR>())
        names.push_back(image.ReadName(d.Name));
    return names;
}

struct LauncherBuild {
    const char* architecture;
    const char* path;
    WORD machine;
    // This build tree's own launcher; the other architecture's is checked when it was built beside it.
    bool own;
};

const LauncherBuild kBuilds[] = {
    { "x64", LAUNCHER_X64_EXE, IMAGE_FILE_MACHINE_AMD64, sizeof(void*) == 8 },
    { "x86", LAUNCHER_X86_EXE, IMAGE_FILE_MACHINE_I386, sizeof(void*) == 4 },
};

class Imports : public testing::TestWithParam<LauncherBuild> { };

// A build of one architecture alone skips the other's launcher: reported as skipped, and a failure where
// both are built (scripts/test).
TEST_P(Imports, OnlyKnownDlls)
{
    const LauncherBuild& build = GetParam();
    SCOPED_TRACE(build.path);
    const std::vector<BYTE> file = ReadExecutable(build.path);
    if (file.empty() && !build.own)
        GTEST_SKIP() << "the " << build.architecture << " launcher was not built beside this build";
    const PeImage image(file);
    ASSERT_TRUE(image.Valid());
    EXPECT_EQ(image.Machine(), build.machine);
    const std::vector<std::string> dlls = ImportedDlls(file, image);
    EXPECT_FALSE(dlls.empty()) << "no import table read";
    for (const std::string& dll : dlls)
        EXPECT_TRUE(IsKnownDll(dll)) << build.architecture << " launcher imports " << dll;
}

INSTANTIATE_TEST_SUITE_P(Builds, Imports, testing::ValuesIn(kBuilds),
    [](const testing::TestParamInfo<LauncherBuild>& info) { return std::string(info.param.architecture); });

} // namespace
