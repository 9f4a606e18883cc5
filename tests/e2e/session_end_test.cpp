// The user's session ends (log-off, shut-down, restart) while the run is live. Wine's
// "wineboot --end-session" asks every top-level window of the prefix as the system does, waits for each
// process's answers and then ends the process: when it returns, nothing decrypted may be left.
#include "check_dialog.h"
#include "failure_log_file.h"
#include "launcher_dialog.h"
#include "messages.h"
#include "poll.h"
#include "process.h"
#include "viewer_package.h"
#include "window_find.h"
#include "wine_version.h"

#include "base/unique_handle.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace {

const uidriver::WindowQuery kViewerWindow { "OFViewTestViewer", "ORBIS-FIELDView" };
// The launcher's hidden window that hears the session's end.
constexpr char kSessionEndClass[] = "OFViewOpen_SessionEnd";
// Held by the test viewer while its process runs.
constexpr char kViewerMutexName[] = "ORBIS_FIELDView_Mutex";
// Enough entries that the extraction, or the clean-up, is still under way when the session ends.
constexpr int kLargePackageFiles = 20000;
// Exists while a launcher deletes what its run extracted.
constexpr char kCleaningUpEvent[] = "OFViewOpen_Launcher_CleaningUp";

std::string Listed(const std::vector<std::string>& entries)
{
    std::string text;
    for (const std::string& entry : entries)
        text += "\n  " + entry;
    return text;
}

// Ends the session as Wine does at a log-off; the launcher's share of it is printed. The run must still be
// live, its window that hears the end there to be met: a run over before would leave the test nothing.
void EndTheSession(const char* moment, const uidriver::Process& launcher)
{
    ASSERT_FALSE(uidriver::FindWindows({ kSessionEndClass, "", launcher.Id(), false }).empty())
        << "the run had ended before the session's end began";
    char system[MAX_PATH];
    ASSERT_NE(::GetSystemDirectoryA(system, MAX_PATH), 0u);
    const auto start = std::chrono::steady_clock::now();
    const uidriver::Process wineboot
        = uidriver::Process::Start(std::string(system) + "\\wineboot.exe", { "--end-session" });
    ASSERT_TRUE(wineboot.Wait(kRunTimeout)) << "the session's end did not return";
    const auto took
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::cout << "session end (" << moment << "): " << took.count() << " ms\n";
}

bool ViewerRuns()
{
    return fw::UniqueKernelHandle(::OpenMutexA(SYNCHRONIZE, FALSE, kViewerMutexName)).IsValid();
}

// Checked as soon as the session's end returns; the processes it ended may take a moment to be gone. The
// session's end ends every process whose windows it asked: what can go wrong is that the launcher failed
// meanwhile, and that the viewer's process, its window gone, goes on.
void ExpectNothingLeft(const ViewerPackageBench& bench, const uidriver::Process& launcher)
{
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "left:" << Listed(bench.TemporaryContents());
    ASSERT_TRUE(launcher.Wait()) << "the launcher outlived the session";
    EXPECT_EQ(launcher.ExitCode(), 0u) << "the launcher failed at the session's end";
    EXPECT_TRUE(uidriver::PollUntil([] { return !ViewerRuns(); }))
        << "the viewer's process outlived the session";
}

bool CleanUpUnderWay()
{
    return fw::UniqueKernelHandle(::OpenEventA(SYNCHRONIZE, FALSE, kCleaningUpEvent)).IsValid();
}

HWND FindProgressBar(DWORD launcher)
{
    for (const HWND dialog : uidriver::FindWindows({ "#32770", "", launcher }))
        if (const HWND bar = uidriver::Child(dialog, kProgressBarId))
            return bar;
    return nullptr;
}

// A moment of the run at which the session ends: how the package is made, how the launcher is started
// and how the test knows the moment has come.
struct Moment {
    const char* name;
    std::function<ViewerPackageBench()> bench;
    std::vector<std::string> args;
    // The Windows version the launcher is told; null: the prefix's own.
    const char* windows;
    std::function<void(const ViewerPackageBench&, const uidriver::Process&)> reach;
    bool viewerStarts;
};

void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }

void ReachViewer(const ViewerPackageBench& bench, const uidriver::Process&)
{
    ASSERT_NE(uidriver::WaitForWindow(kViewerWindow, kRunTimeout), nullptr) << "the viewer did not start";
    EXPECT_TRUE(bench.ViewerSawThePackageWhole());
}

void ReachCheckDialog(const ViewerPackageBench& bench, const uidriver::Process& launcher)
{
    ASSERT_NE(WaitForCheckDialog(launcher.Id()), nullptr) << "no check dialog";
    // The 32-bit viewer's check read the data profile out of the package: decrypted, on the disk.
    EXPECT_TRUE(uidriver::FileExists(bench.ExtractionFolder() + "\\DataF\\profile.ini"));
}

// The extraction began before the check and goes on behind its dialog: the folder lacks part of the package.
void ReachCheckDialogBeforeTheExtractionEnds(
    const ViewerPackageBench& bench, const uidriver::Process& launcher)
{
    ASSERT_NE(WaitForCheckDialog(launcher.Id()), nullptr) << "no check dialog";
    ASSERT_TRUE(uidriver::FolderExists(bench.ExtractionFolder())) << "no extraction";
    ASSERT_LT(
        uidriver::ListTree(bench.ExtractionFolder()).size(), static_cast<std::size_t>(kLargePackageFiles))
        << "the extraction had ended";
}

void ReachExtractionMidway(const ViewerPackageBench&, const uidriver::Process& launcher)
{
    const HWND bar = uidriver::PollUntil([&] { return FindProgressBar(launcher.Id()); }, kRunTimeout);
    ASSERT_NE(bar, nullptr) << "no progress dialog";
    ASSERT_TRUE(
        uidriver::PollUntil([&] { return uidriver::Send(bar, PBM_GETPOS) >= kLargePackageFiles / 10; },
            kRunTimeout, uidriver::Timeout { 2 }))
        << "the extraction did not get under way";
    EXPECT_LT(uidriver::Send(bar, PBM_GETPOS), kLargePackageFiles / 2) << "the extraction went too fast";
}

// The viewer handed over to a second copy of itself, which runs on past the session's end unless ended.
void ReachSecondCopy(const ViewerPackageBench& bench, const uidriver::Process& launcher)
{
    ReachViewer(bench, launcher);
    const auto report = bench.ViewerReport();
    ASSERT_TRUE(report.has_value());
    ASSERT_EQ(report->at("copy"), "1") << "the window is not the second copy's";
}

ViewerPackageBench SecondCopyBench()
{
    ViewerPackageOptions options;
    options.handoverMs = static_cast<long>(kRunTimeout.count());
    return ViewerPackageBench(options);
}

ViewerPackageBench LargePackageBench()
{
    return ViewerPackageBench(
        ViewerPackageBench::CopyOf { SharedViewerPackage("session-end-large", { 0, kLargePackageFiles }) });
}

ViewerPackageBench LargePackageOfAViewerThatEndsWhenTold()
{
    ViewerPackageOptions options;
    options.fillerFiles = kLargePackageFiles;
    options.endsWithSession = true;
    return ViewerPackageBench(
        ViewerPackageBench::CopyOf { SharedViewerPackage("session-end-large-viewer-ends", options) });
}

const Moment kMoments[] = {
    { "ViewerRunning", [] { return ViewerPackageBench(ViewerPackageOptions {}); }, {}, nullptr, ReachViewer,
        true },
    { "SecondCopyRunning", SecondCopyBench, {}, nullptr, ReachSecondCopy, true },
    // Windows 8 makes the check dialog show.
    { "CheckDialogOpen", [] { return ViewerPackageBench(ViewerPackageOptions {}); }, { "-win32" }, "win8",
        ReachCheckDialog, false },
    { "CheckDialogOpenExtractionUnderWay", LargePackageBench, {}, "win8",
        ReachCheckDialogBeforeTheExtractionEnds, false },
    { "ExtractionMidway", LargePackageBench, {}, nullptr, ReachExtractionMidway, false },
};

class SessionEnds : public testing::TestWithParam<Moment> { };

TEST_P(SessionEnds, AndTheRunsFolderIsGoneWhenItReturns)
{
    const Moment& moment = GetParam();
    PlantFailureLog();
    const ViewerPackageBench bench = moment.bench();
    // After the bench, which resets it.
    if (moment.windows) {
        ASSERT_TRUE(uidriver::SetWineVersionFor("OFViewOpen.exe", moment.windows));
    }
    const uidriver::Process launcher = bench.Start(moment.args);
    moment.reach(bench, launcher);
    if (HasFatalFailure())
        return;
    EndTheSession(moment.name, launcher);
    ExpectNothingLeft(bench, launcher);
    EXPECT_EQ(bench.ViewerReport().has_value(), moment.viewerStarts);
    // Only a run that reached its viewer removes the earlier run's log; none writes one of its own.
    EXPECT_EQ(PlantedFailureLogKept(), !moment.viewerStarts) << "the failure log";
}

INSTANTIATE_TEST_SUITE_P(Moments, SessionEnds, testing::ValuesIn(kMoments),
    [](const testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

// As on Windows, where the launcher asks to be told after ordinary programs: the viewer hears the end
// first and ends, the launcher cleans up as after any run, and its own turn comes while it does: the
// session's end waits for the deletion of a large tree under way.
TEST(SessionEnd, AViewerThatEndsWhenToldGoesFirst)
{
    const ViewerPackageBench bench = LargePackageOfAViewerThatEndsWhenTold();
    const uidriver::Process launcher = bench.Start();
    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer did not start";
    EXPECT_NE(uidriver::Send(viewer, WM_QUERYENDSESSION), 0);
    uidriver::Send(viewer, WM_ENDSESSION, TRUE);
    ASSERT_TRUE(uidriver::WaitForNoWindow(kViewerWindow)) << "the viewer did not end when told";
    ASSERT_TRUE(uidriver::PollUntil(CleanUpUnderWay, kRunTimeout, uidriver::Timeout { 1 }))
        << "the clean-up did not begin";
    ASSERT_TRUE(uidriver::FolderExists(bench.ExtractionFolder())) << "the clean-up had ended";
    EndTheSession("viewer ended first", launcher);
    ExpectNothingLeft(bench, launcher);
    const auto report = bench.ViewerReport();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->at("endsession"), "1");
}

// A program outside the viewer's family (a scanner, say) holds an extracted file: the launcher still
// returns in time, the file stays with its marker and the log names it, and the next run deletes the
// folder once the hold is gone.
TEST(SessionEnd, AHeldFileStaysWithItsMarkerForTheNextRun)
{
    const ViewerPackageBench bench(ViewerPackageOptions {});
    const fw::UniqueKernelHandle letGo(::CreateEventA(nullptr, TRUE, FALSE, kLetGoEventName));
    ASSERT_TRUE(letGo);
    const uidriver::Process first = bench.Start();
    ASSERT_NE(uidriver::WaitForWindow(kViewerWindow, kRunTimeout), nullptr) << "the viewer did not start";
    // Started by the test, so in no job of the launcher's: the session's end leaves it to the system.
    const uidriver::Process holder
        = uidriver::Process::Start(bench.ExtractionFolder() + "\\ORBIS-FIELDView.exe", { "/hold" });
    ASSERT_TRUE(uidriver::PollUntil([] {
        return fw::UniqueKernelHandle(::OpenEventA(SYNCHRONIZE, FALSE, kHoldingEventName)).IsValid();
    })) << "the holder did not take the file";
    EndTheSession("file held", first);
    const std::vector<std::string> left = bench.TemporaryContents();
    EXPECT_TRUE(first.Wait()) << "the launcher outlived the session";
    ExpectOnlyTheHeldProfileLeft(left);
    ExpectLogged({ { "delete the extraction folder" }, std::nullopt, "Win32 " });

    ASSERT_TRUE(::SetEvent(letGo.Get()));
    ASSERT_TRUE(uidriver::PollUntil([] {
        return !fw::UniqueKernelHandle(::OpenEventA(SYNCHRONIZE, FALSE, kHoldingEventName)).IsValid();
    })) << "the helper held on";
    const uidriver::Process next = bench.Start();
    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the next run's viewer did not start";
    EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    ASSERT_TRUE(next.Wait(kRunTimeout)) << "the next run did not end after its viewer";
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "left:" << Listed(bench.TemporaryContents());
}

// Another program refused the end: the launcher's window is told the session goes on, and so does the run.
TEST(SessionEnd, ARefusedEndChangesNothing)
{
    const ViewerPackageBench bench(ViewerPackageOptions {});
    const uidriver::Process launcher = bench.Start();
    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer did not start";
    const HWND watch = uidriver::WaitForWindow({ kSessionEndClass, "", launcher.Id(), false });
    ASSERT_NE(watch, nullptr) << "the launcher has no window that hears the session's end";
    EXPECT_NE(uidriver::Send(watch, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0) << "the launcher refused";
    uidriver::Send(watch, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);

    EXPECT_FALSE(launcher.Wait(uidriver::Timeout { 1000 })) << "the launcher ended with the session going on";
    EXPECT_TRUE(::IsWindow(viewer)) << "the viewer ended with the session going on";
    EXPECT_TRUE(bench.ViewerSawThePackageWhole());
    EXPECT_TRUE(uidriver::FileExists(bench.ExtractionFolder() + "\\DataF\\profile.ini")) << "files went";

    EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after its viewer";
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "left:" << Listed(bench.TemporaryContents());
}

} // namespace
