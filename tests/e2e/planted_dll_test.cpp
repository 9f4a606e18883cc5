// The launcher started from a folder that also holds files named like DLLs it uses that the system does
// not protect by name: the run goes on as usual and never loads them.
#include "disk.h"
#include "launcher_dialog.h"
#include "process.h"
#include "viewer_package.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const kPlantedNames[] = { "opengl32.dll", "comctl32.dll" };

// The planted DLL leaves this file beside itself whenever a process loads it.
std::string LoadMark(const std::string& folder, const std::string& dll)
{
    return folder + "\\" + dll + ".loaded";
}

TEST(PlantedDlls, TheLauncherRunsWithoutLoadingThem)
{
    ViewerPackageBench bench({ -1, 0 });
    const std::string folder = bench.LauncherFolder();
    const std::vector<std::string> names(std::begin(kPlantedNames), std::end(kPlantedNames));
    for (const std::string& name : names)
        uidriver::CopyFileTo(PLANTED_DLL, folder + "\\" + name);

    // A program in the same folder that loads them by name picks the planted files: the marks work.
    uidriver::CopyFileTo(FIXTURE_DLL_LOADER_EXE, folder + "\\dll_loader.exe");
    const auto loader = uidriver::Process::Start(folder + "\\dll_loader.exe", names);
    ASSERT_TRUE(loader.Wait(kRunTimeout));
    for (const std::string& name : names) {
        ASSERT_TRUE(uidriver::FileExists(LoadMark(folder, name)))
            << "a search of the folder passes over " << name;
        uidriver::RemoveTree(LoadMark(folder, name));
    }

    const auto launcher = bench.Start();
    const bool ended = launcher.Wait(kRunTimeout);
    EXPECT_TRUE(ended) << "the launcher did not end";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_TRUE(bench.ViewerSawThePackageWhole());
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "the extraction folder stayed";
    int held = 0;
    for (const std::string& name : names) {
        const bool loaded = uidriver::FileExists(LoadMark(folder, name));
        EXPECT_FALSE(loaded) << "the launcher loaded the planted " << name;
        held += ended && !loaded ? 1 : 0;
    }
    std::cout << "planted DLLs: " << names.size() << " cases, " << held << " held\n";
}

} // namespace
