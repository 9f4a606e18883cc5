// The run's folder is the launcher's own: whatever the viewer leaves in it goes with the run's clean-up,
// and whatever an ended run left goes with the next run. Read-only, hidden and system files, names no
// ANSI code page spells, paths past 260 characters: nothing of it stays.
#include "messages.h"
#include "failure_log_file.h"
#include "launcher_dialog.h"
#include "poll.h"
#include "process.h"
#include "viewer_package.h"
#include "window_find.h"

#include "framework/long_path.h"
#include "tests/support/left_entries.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

const uidriver::WindowQuery kViewerWindow { "OFViewTestViewer", "ORBIS-FIELDView" };

std::string Listed(const std::vector<std::string>& entries)
{
    std::string text;
    for (const std::string& entry : entries)
        text += "\n  " + entry;
    return text;
}

TEST(LeftEntries, WhatTheViewerLeftInItsFolderGoesWithTheRun)
{
    PlantFailureLog();
    const ViewerPackageBench bench(ViewerPackageOptions {});
    const uidriver::Process launcher = bench.Start();
    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer did not start";
    EXPECT_TRUE(bench.ViewerSawThePackageWhole());
    ASSERT_TRUE(PlantLeftEntries(fw::ExtendedLengthPath(bench.ExtractionFolder().c_str())))
        << "error " << ::GetLastError();

    EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after its viewer";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "left:" << Listed(bench.TemporaryContents());
    EXPECT_FALSE(ReadFailureLog()) << "the run that reached its viewer left a failure log";
}

TEST(LeftEntries, WhatAnEndedRunLeftGoesWithTheNextRun)
{
    const ViewerPackageBench bench(ViewerPackageOptions {});
    // A run that ended hard: its folder with its marker, closed, beside what its viewer left there.
    const std::string ended = bench.ExtractionFolder() + "-4";
    ASSERT_TRUE(::CreateDirectoryA(ended.c_str(), nullptr));
    const std::wstring endedPath = fw::ExtendedLengthPath(ended.c_str());
    ASSERT_TRUE(MakeWideFile(
        endedPath + L"\\" + std::wstring(std::begin(kRunMarkerName), std::end(kRunMarkerName) - 1),
        FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(PlantLeftEntries(endedPath)) << "error " << ::GetLastError();

    const uidriver::Process launcher = bench.Start();
    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer did not start";
    EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after its viewer";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "left:" << Listed(bench.TemporaryContents());
}

} // namespace
