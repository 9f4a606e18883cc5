// The whole run when something else gets in its way: a second launcher started beside the first, a link
// to precious files put into the extraction folder while the viewer runs, and Cancel pressed at random
// moments of the extraction. Each kind is a table of cases that prints how many of them held.
#include "case_tally.h"
#include "catalogue_text.h"
#include "disk.h"
#include "failure_log_file.h"
#include "held_cancel.h"
#include "launcher_dialog.h"
#include "message_box.h"
#include "messages.h"
#include "poll.h"
#include "process.h"
#include "viewer_package.h"
#include "window_find.h"
#include "window_state.h"

#include "tests/support/unix_link.h"

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using uidriver::Timeout;

// The viewer takes a while to show its window, so a second launcher may also start while the first waits.
constexpr long kViewerDelayMs = 1000;
// Enough entries that the extraction is still under way about a second after the start (1200 to 3000
// a second here, with and without other work on the machine), and few enough that the clean-up after
// each case stays short.
constexpr int kFillerFiles = 3000;
const uidriver::WindowQuery kViewerWindow { "OFViewTestViewer", "ORBIS-FIELDView" };

// The package every case runs, made once, and what a complete extraction of it holds.
struct Package {
    std::string path;
    std::vector<std::string> tree;
};

const Package& ThePackage()
{
    static const uidriver::ScratchFolder folder("run-faults-package");
    static const Package package = [] {
        MakeViewerPackage(folder / "OFView.qpk", folder / "viewer", { kViewerDelayMs, kFillerFiles });
        return Package { folder / "OFView.qpk", uidriver::ListTree(folder / "viewer") };
    }();
    return package;
}

// What the launcher's temporary folder holds while the viewer runs: the extraction folder, complete, with
// the run's marker.
std::vector<std::string> TemporaryFolderDuringTheRun()
{
    std::vector<std::string> tree { "tempPath\\", std::string("tempPath\\") + kRunMarkerName };
    for (const std::string& entry : ThePackage().tree)
        tree.push_back("tempPath\\" + entry);
    std::sort(tree.begin(), tree.end());
    return tree;
}

HWND FindProgressDialog(DWORD launcher)
{
    for (const HWND dialog : uidriver::FindWindows({ "#32770", "", launcher }))
        if (uidriver::Child(dialog, kProgressBarId))
            return dialog;
    return nullptr;
}

// What a folder listing holds at its top, for a failure message: the whole listing can be thousands of
// lines.
std::string TopOf(const std::vector<std::string>& tree)
{
    std::string text = std::to_string(tree.size()) + " entries:";
    for (const std::string& entry : tree) {
        const std::size_t separator = entry.find('\\');
        if (separator == std::string::npos || separator + 1 == entry.size())
            text += " " + entry;
    }
    return text;
}

// Two launchers from the same folder with the same temporary folder, the second started a moment
// after the first.
struct RaceCase {
    const char* name;
    DWORD secondAfterMs;
};

const RaceCase kRaces[] = {
    { "second at once", 0 },
    { "second after 300 ms", 300 },
    { "second after 900 ms", 900 },
};

void RunRace(const RaceCase& c)
{
    PlantFailureLog();
    ViewerPackageBench bench(ViewerPackageBench::CopyOf { ThePackage().path });
    const uidriver::Process first = bench.Start();
    ::Sleep(c.secondAfterMs);
    const uidriver::Process second = bench.Start();
    const uidriver::Process* launchers[] = { &first, &second };

    // Started almost together, either one may be the one that refuses. Two viewers: neither will.
    const uidriver::Process* refused = nullptr;
    HWND box = nullptr;
    uidriver::PollUntil(
        [&] {
            for (const uidriver::Process* launcher : launchers)
                if ((box = uidriver::WaitForMessageBox(launcher->Id(), Timeout { 0 })) != nullptr) {
                    refused = launcher;
                    return true;
                }
            return uidriver::FindWindows(kViewerWindow).size() > 1;
        },
        kRunTimeout);
    if (!box) {
        ADD_FAILURE() << "neither launcher refused; viewer windows: "
                      << uidriver::FindWindows(kViewerWindow).size() << ", temporary folder holds "
                      << TopOf(bench.TemporaryContents());
        return;
    }
    const uidriver::Process& running = refused == &first ? second : first;
    const uidriver::MessageBoxContent content = uidriver::ReadMessageBox(box);
    EXPECT_EQ(content.text, kViewerRunning.Expected());
    EXPECT_STREQ(uidriver::IconName(content.icon), uidriver::IconName(uidriver::MessageBoxIcon::Error));
    EXPECT_TRUE(uidriver::Click(::GetDlgItem(box, IDOK)));
    EXPECT_TRUE(refused->Wait()) << "the refusing launcher did not end after OK";
    ExpectLogged({ { "check for a running viewer", "check for another launcher" }, "", "" });

    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the first launcher's viewer did not start";
    EXPECT_EQ(uidriver::FindWindows(kViewerWindow).size(), 1u) << "a second viewer runs";
    EXPECT_TRUE(bench.ViewerSawThePackageWhole());
    EXPECT_EQ(bench.TemporaryContents(), TemporaryFolderDuringTheRun())
        << "the extraction folder is not the one complete extraction";
    EXPECT_FALSE(running.Wait(Timeout { 0 })) << "the first launcher ended while its viewer runs";

    EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    EXPECT_TRUE(running.Wait(kRunTimeout)) << "the first launcher did not end after its viewer";
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "the extraction folder stayed";
    EXPECT_FALSE(ReadFailureLog()) << "the run that reached its viewer left a failure log";
}

TEST(RunFaults, ASecondLauncherRefusesAndLeavesTheFirstRunAlone)
{
    CaseTally tally("second launcher");
    for (const RaceCase& c : kRaces)
        tally.Run(c.name, [&] { RunRace(c); });
}

// A folder link put into the extraction folder while the viewer runs, pointing at precious files
// outside it.
struct LinkCase {
    const char* name;
    // Where the link goes, below the extraction folder.
    const char* linkPath;
};

const LinkCase kLinks[] = {
    { "link in the extraction folder", "precious-link" },
    { "link in a nested sub-folder", "filler\\3\\precious-link" },
};

const std::pair<const char*, const char*> kPreciousFiles[] = {
    { "kept.txt", "keep me" },
    { "inner\\kept-too.txt", "keep me too" },
};

// The link and every folder that holds it, as the temporary folder lists them.
std::vector<std::string> WhatHoldsTheLink(const std::string& linkPath)
{
    std::vector<std::string> holders;
    const std::string path = std::string("tempPath\\") + linkPath + "\\";
    for (std::size_t end = path.find('\\'); end != std::string::npos; end = path.find('\\', end + 1))
        holders.push_back(path.substr(0, end + 1));
    return holders;
}

void RunLink(const LinkCase& c)
{
    PlantFailureLog();
    ViewerPackageBench bench(ViewerPackageBench::CopyOf { ThePackage().path });
    const std::string precious = bench.WorkingFolder() + "\\precious";
    uidriver::MakeFolders(precious + "\\inner");
    for (const auto& [name, content] : kPreciousFiles)
        uidriver::WriteWholeFile(precious + "\\" + name, content);

    const uidriver::Process launcher = bench.Start();
    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer did not start";
    EXPECT_TRUE(bench.ViewerSawThePackageWhole());
    const std::string link = bench.ExtractionFolder() + "\\" + c.linkPath;
    ASSERT_TRUE(MakeUnixSymlink(precious.c_str(), link.c_str()));
    ASSERT_EQ(::GetFileAttributesA(link.c_str()),
        static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));

    EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after its viewer";
    for (const auto& [name, content] : kPreciousFiles)
        EXPECT_EQ(uidriver::ReadWholeFile(precious + "\\" + name), content) << name;
    // The link is removed itself, or, where the platform will not open a link as a link, left behind
    // with the folders that hold it and the run's marker, for a later run to try again, and the log
    // names it; every extracted file goes either way.
    const std::vector<std::string> left = bench.TemporaryContents();
    std::vector<std::string> holders = WhatHoldsTheLink(c.linkPath);
    const bool linkLeft = std::binary_search(left.begin(), left.end(), holders.back());
    if (linkLeft) {
        ExpectLogged({ { "delete the extraction folder" }, link, std::nullopt });
        holders.push_back(std::string("tempPath\\") + kRunMarkerName);
        std::sort(holders.begin(), holders.end());
    } else {
        EXPECT_FALSE(ReadFailureLog()) << "the run that reached its viewer left a failure log";
    }
    EXPECT_EQ(left, linkLeft ? holders : std::vector<std::string> {}) << "left: " << TopOf(left);
    std::printf("%s: link %s\n", c.name, linkLeft ? "left" : "removed");
    // The bench's own clean-up cannot remove a link under Wine either.
    if (linkLeft) {
        EXPECT_TRUE(RemoveUnixSymlink(link.c_str()));
    }
}

TEST(RunFaults, ALinkInTheExtractionFolderKeepsWhatItPointsAt)
{
    if (!RunningUnderWine())
        GTEST_SKIP() << "links are made with the host's ln under Wine";
    CaseTally tally("link in the extraction folder");
    for (const LinkCase& c : kLinks)
        tally.Run(c.name, [&] { RunLink(c); });
}

// Cancel pressed when the progress bar has reached a fraction of the entries: at once, at random
// moments and near the end.
struct CancelCase {
    std::string name;
    double fraction;
};

// Near the end; the bar trails the entries a little, and the extraction stands while Cancel is pressed.
constexpr double kNearTheEnd = 0.85;
constexpr int kRandomCancels = 4;

unsigned CancelSeed()
{
    const char* given = std::getenv("RUN_FAULTS_SEED");
    return given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10))
                 : static_cast<unsigned>(std::time(nullptr));
}

std::vector<CancelCase> CancelCases(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> fraction(0.0, kNearTheEnd);
    std::vector<CancelCase> cases { { "at once", 0.0 } };
    for (int i = 0; i < kRandomCancels; ++i) {
        const double at = fraction(random);
        cases.push_back({ "at " + std::to_string(static_cast<int>(at * 100)) + "%", at });
    }
    cases.push_back({ "near the end", kNearTheEnd });
    return cases;
}

void RunCancel(const CancelCase& c)
{
    ForgetFailureLog();
    ViewerPackageBench bench(ViewerPackageBench::CopyOf { ThePackage().path });
    const uidriver::Process launcher = bench.Start();
    const HWND dialog = uidriver::PollUntil([&] { return FindProgressDialog(launcher.Id()); }, kRunTimeout);
    ASSERT_NE(dialog, nullptr) << "no progress dialog";
    const HWND bar = uidriver::Child(dialog, kProgressBarId);
    // The bar's range is the number of entries once they are counted.
    const auto reached = [&] {
        const auto entries = static_cast<double>(uidriver::Send(bar, PBM_GETRANGE, FALSE));
        return uidriver::Send(bar, PBM_GETPOS) >= c.fraction * entries;
    };
    ASSERT_TRUE(CancelWhereTheBarIs(launcher.Id(), dialog, reached))
        << "Cancel was not taken where the bar was";
    // A viewer or a message box after Cancel would keep the launcher waiting: either ends the wait too.
    const auto waitsForSomething
        = [&] { return bench.ViewerReport() || uidriver::WaitForMessageBox(launcher.Id(), Timeout { 0 }); };
    uidriver::PollUntil([&] { return launcher.Wait(Timeout { 0 }) || waitsForSomething(); }, kRunTimeout);
    ASSERT_FALSE(bench.ViewerReport()) << "the viewer was started after Cancel";
    ASSERT_EQ(uidriver::WaitForMessageBox(launcher.Id(), Timeout { 0 }), nullptr) << "a message after Cancel";
    ASSERT_TRUE(launcher.Wait(Timeout { 0 })) << "the launcher did not end after Cancel";
    EXPECT_TRUE(bench.TemporaryContents().empty())
        << "the extraction folder stayed: " << TopOf(bench.TemporaryContents());
    EXPECT_FALSE(ReadFailureLog()) << "Cancel is no failure, yet it left a log";
}

TEST(RunFaults, CancelAtAnyMomentEndsWithoutViewerAndWithoutFolder)
{
    const unsigned seed = CancelSeed();
    std::printf("cancel moments: seed %u (repeat with RUN_FAULTS_SEED=%u)\n", seed, seed);
    CaseTally tally("cancel");
    for (const CancelCase& c : CancelCases(seed))
        tally.Run(c.name, [&] { RunCancel(c); });
}

} // namespace
