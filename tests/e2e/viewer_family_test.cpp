// Viewers do not always end with the process the launcher started: one hands over to a second copy of
// itself from its folder, another leaves a helper running. The run lasts as long as a copy of the viewer
// runs, and no longer than a bounded time for helpers.
#include "held_threads.h"
#include "launcher_dialog.h"
#include "message_box.h"
#include "messages.h"
#include "poll.h"
#include "process.h"
#include "viewer_package.h"
#include "window_find.h"

#include "base/unique_handle.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const uidriver::WindowQuery kViewerWindow { "OFViewTestViewer", "ORBIS-FIELDView" };
// Long enough for the copy to read its files many times over while the first process is long gone.
constexpr long kCopyRunsMs = 4000;
// Longer than the five seconds the helpers get: a run that took the hand-over's moment without the mutex
// for the start of that time, and kept counting once the copy held it, deletes the copy's files.
constexpr long kCopyOutlivesTheHelpersBoundMs = 8000;

bool ViewerMutexExists()
{
    return fw::UniqueKernelHandle(::OpenMutexA(SYNCHRONIZE, FALSE, "ORBIS_FIELDView_Mutex")).IsValid();
}

bool LauncherCleansUp()
{
    return fw::UniqueKernelHandle(::OpenEventA(SYNCHRONIZE, FALSE, "OFViewOpen_Launcher_CleaningUp"))
        .IsValid();
}

bool HelperHolds()
{
    return fw::UniqueKernelHandle(::OpenEventA(SYNCHRONIZE, FALSE, kHoldingEventName)).IsValid();
}

struct FamilyCase {
    const char* name;
    std::vector<std::string> args;
    long handoverMs;
    bool leavesHelper;
};

void PrintTo(const FamilyCase& c, std::ostream* out) { *out << c.name; }

const FamilyCase kCases[] = {
    // The copy ends by itself once its time is up.
    { "second_copy", {}, kCopyRunsMs, false },
    // The 32-bit launcher lists its job's processes with 32-bit ids to find the copy's window.
    { "second_copy_win32", { "-win32" }, kCopyRunsMs, false },
    { "second_copy_past_the_helpers_bound", {}, kCopyOutlivesTheHelpersBoundMs, false },
    // The user closes the viewer; the helper holds the data profile far longer than the launcher waits.
    { "helper_outlives_the_bound", {}, 0, true },
};

class ViewerFamilyRun : public testing::TestWithParam<FamilyCase> { };

TEST_P(ViewerFamilyRun, NothingGoesUnderARunningCopyAndTheFolderGoesWithTheFamily)
{
    const FamilyCase& c = GetParam();
    ViewerPackageOptions options;
    options.handoverMs = c.handoverMs;
    options.leavesHelper = c.leavesHelper;
    const ViewerPackageBench bench(options);
    const fw::UniqueKernelHandle letGo(::CreateEventA(nullptr, TRUE, FALSE, kLetGoEventName));
    ASSERT_TRUE(letGo);
    const uidriver::Process launcher = bench.Start(c.args);
    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer did not start";
    if (c.leavesHelper) {
        ASSERT_TRUE(HelperHolds()) << "the viewer left no helper";
        // As a user closes it: once the launcher has brought it to the front.
        EXPECT_TRUE(uidriver::PollUntil([viewer] { return ::GetForegroundWindow() == viewer; }, kRunTimeout))
            << "the viewer never came to the front";
        EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    }
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after the viewer's family";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_FALSE(::IsWindow(viewer)) << "the launcher ended before the viewer";

    const auto report = bench.ViewerReport();
    ASSERT_TRUE(report.has_value()) << "the viewer wrote no report";
    EXPECT_EQ(report->at("copy"), c.handoverMs > 0 ? "1" : "0");
    EXPECT_EQ(report->at("foreground"), "1") << "the window of the viewer's family never had the foreground";
    if (c.handoverMs > 0) {
        // The copy found the package whole at its start and read every file of it until its end.
        EXPECT_TRUE(bench.ViewerSawThePackageWhole());
        EXPECT_NE(report->at("reads"), "0");
        EXPECT_EQ(report->at("unreadable"), "0") << "files went while the copy ran";
    }
    if (c.leavesHelper) {
        // The launcher did not wait for the helper; what it holds waits for the next run.
        EXPECT_TRUE(HelperHolds()) << "the helper ended before the launcher";
        ExpectOnlyTheHeldProfileLeft(bench.TemporaryContents());
        ASSERT_TRUE(::SetEvent(letGo.Get()));
        EXPECT_TRUE(uidriver::PollUntil([] { return !HelperHolds(); }, kRunTimeout)) << "the helper held on";
    } else {
        EXPECT_TRUE(bench.TemporaryContents().empty()) << "left: " << bench.TemporaryContents().front();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewerFamilyRun, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The viewer closed, its helper left running: the first launcher only waits for the helper, and a second
// launch then waits for it as during a clean-up instead of refusing as beside a running viewer.
TEST(ViewerFamily, ASecondLaunchWhileOnlyHelpersRemainWaitsAndRuns)
{
    // Within it, the first launcher neither refuses nor begins its clean-up.
    constexpr uidriver::Timeout kSecondArrivesWithin { 3000 };
    ViewerPackageOptions options;
    options.leavesHelper = true;
    const ViewerPackageBench bench(options);
    const fw::UniqueKernelHandle letGo(::CreateEventA(nullptr, TRUE, FALSE, kLetGoEventName));
    ASSERT_TRUE(letGo);
    const uidriver::Process first = bench.Start();
    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer did not start";
    EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    // Every thread of the first launcher stands while it waits for the helper, its files all there.
    std::optional<uidriver::HeldThreads> held;
    ASSERT_TRUE(uidriver::PollUntil(
        [&] {
            held.emplace(first.Id(), 0);
            if (!ViewerMutexExists() && LauncherCleansUp()
                && NotExtracted(bench.ViewerFolder(), bench.ExtractionFolder()).empty())
                return true;
            held.reset();
            return false;
        },
        kRunTimeout))
        << "the first launcher was not seen waiting for the helper";

    const uidriver::Process second = bench.Start();
    EXPECT_FALSE(uidriver::PollUntil(
        [&] {
            return uidriver::WaitForMessageBox(second.Id(), uidriver::Timeout { 0 }) != nullptr
                || second.Wait(uidriver::Timeout { 0 });
        },
        kSecondArrivesWithin))
        << "the second launcher did not wait for the first one";
    held.reset();
    const FirstWindow shown = WaitForViewerOrMessageBox(second);
    ASSERT_EQ(shown.messageBox, nullptr)
        << "the second launcher refused: " << uidriver::ReadMessageBox(shown.messageBox).text;
    const HWND secondViewer = shown.viewer;
    ASSERT_NE(secondViewer, nullptr) << "the second launcher did not start the viewer";
    EXPECT_TRUE(first.Wait(uidriver::Timeout { 0 })) << "the viewer started before the first launcher ended";
    EXPECT_TRUE(uidriver::Post(secondViewer, WM_CLOSE));
    EXPECT_TRUE(second.Wait(kRunTimeout)) << "the second launcher did not end after its viewer";
    ASSERT_TRUE(::SetEvent(letGo.Get()));
    EXPECT_TRUE(uidriver::PollUntil([] { return !HelperHolds(); }, kRunTimeout)) << "the helpers held on";
}

} // namespace
