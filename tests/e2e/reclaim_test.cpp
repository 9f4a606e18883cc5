// What a run that ended without its clean-up leaves is deleted by the next run, and nothing else is: a
// look-alike folder without the run's marker, a live run's folder, and what a link in a dead run's folder
// or named like one points at all stay. A file held open past the clean-up goes with the next run. A
// launcher started while another one only cleans up waits for it, and each launcher waits for its own
// deletion of what ended runs left, its windows answering.
#include "catalogue_text.h"
#include "disk.h"
#include "failure_log_file.h"
#include "held_threads.h"
#include "launcher_dialog.h"
#include "message_box.h"
#include "messages.h"
#include "poll.h"
#include "process.h"
#include "viewer_package.h"
#include "window_answers.h"
#include "window_find.h"

#include "base/unique_handle.h"
#include "tests/support/unix_link.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

const uidriver::WindowQuery kViewerWindow { "OFViewTestViewer", "ORBIS-FIELDView" };
// Enough entries that the extraction and the clean-up each last a moment.
constexpr int kFillerFiles = 3000;
// Long enough for a launcher to start and reach its check for another one, many times over.
constexpr uidriver::Timeout kSecondArrivesWithin { 5000 };
// The launcher's thread that deletes what ended runs left.
constexpr wchar_t kReclaimThread[] = L"OFViewOpen reclaim";

const std::string& ThePackage()
{
    static const uidriver::ScratchFolder folder("reclaim-package");
    static const std::string package = [] {
        MakeViewerPackage(folder / "OFView.qpk", folder / "viewer", { 0, kFillerFiles });
        return folder / "OFView.qpk";
    }();
    return package;
}

bool ViewerMutexExists()
{
    return fw::UniqueKernelHandle(::OpenMutexA(SYNCHRONIZE, FALSE, "ORBIS_FIELDView_Mutex")).IsValid();
}

bool LauncherCleansUp()
{
    return fw::UniqueKernelHandle(::OpenEventA(SYNCHRONIZE, FALSE, "OFViewOpen_Launcher_CleaningUp"))
        .IsValid();
}

// Closes the viewer and waits until its process (and with it its mutex) is gone.
void CloseTheViewer(HWND viewer)
{
    EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    EXPECT_TRUE(uidriver::PollUntil([] { return !ViewerMutexExists(); }, kRunTimeout)) << "the viewer stayed";
}

// A whole run: the viewer starts, is closed, and the launcher ends.
void CompleteRun(const ViewerPackageBench& bench)
{
    const auto launcher = bench.Start();
    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer did not start";
    CloseTheViewer(viewer);
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after its viewer";
    EXPECT_EQ(launcher.ExitCode(), 0u);
}

bool Extracting(const ViewerPackageBench& bench)
{
    return uidriver::FolderExists(bench.ExtractionFolder())
        && uidriver::ListTree(bench.ExtractionFolder()).size() > kFillerFiles / 10;
}

struct KillCase {
    const char* name;
    // Ends the launcher at its moment; the viewer, if it ran, has ended afterwards.
    void (*killAt)(uidriver::Process& launcher, const ViewerPackageBench& bench);
};

const KillCase kKills[] = {
    { "during_the_extraction",
        [](uidriver::Process& launcher, const ViewerPackageBench& bench) {
            ASSERT_TRUE(uidriver::PollUntil([&] { return Extracting(bench); }, kRunTimeout))
                << "no extraction";
            launcher.Kill();
        } },
    { "while_the_viewer_runs",
        [](uidriver::Process& launcher, const ViewerPackageBench&) {
            const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
            ASSERT_NE(viewer, nullptr) << "the viewer did not start";
            // The launcher alone, as the Task Manager ends it: its job would take the viewer too.
            ASSERT_TRUE(::TerminateProcess(launcher.Handle(), 1));
            ASSERT_TRUE(launcher.Wait(kRunTimeout));
            CloseTheViewer(viewer);
        } },
    { "during_the_clean_up",
        [](uidriver::Process& launcher, const ViewerPackageBench&) {
            const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
            ASSERT_NE(viewer, nullptr) << "the viewer did not start";
            EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
            ASSERT_TRUE(uidriver::PollUntil(LauncherCleansUp, kRunTimeout)) << "no clean-up began";
            launcher.Kill();
        } },
};

class HardEnd : public testing::TestWithParam<KillCase> { };

TEST_P(HardEnd, TheNextRunDeletesWhatTheEndedRunLeft)
{
    ViewerPackageBench bench(ViewerPackageBench::CopyOf { ThePackage() });
    {
        auto launcher = bench.Start();
        GetParam().killAt(launcher, bench);
        ASSERT_TRUE(launcher.Wait(kRunTimeout));
    }
    ASSERT_TRUE(uidriver::PollUntil([] { return !ViewerMutexExists(); }, kRunTimeout));
    ASSERT_FALSE(bench.TemporaryContents().empty()) << "the ended run left nothing to reclaim";

    CompleteRun(bench);
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "left: " << bench.TemporaryContents().front();
}

INSTANTIATE_TEST_SUITE_P(Moments, HardEnd, testing::ValuesIn(kKills),
    [](const testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

// Files of a folder, with their contents, to compare before and after.
std::vector<std::pair<std::string, std::string>> Snapshot(const std::string& folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& entry : uidriver::ListTree(folder))
        files.emplace_back(entry, uidriver::ReadWholeFile(folder + "\\" + entry).value_or("(folder)"));
    return files;
}

TEST(Reclaim, TouchesNeitherLookAlikesNorLiveRunsNorWhatALinkPointsAt)
{
    if (!RunningUnderWine())
        GTEST_SKIP() << "links are made with the host's ln under Wine";
    ViewerPackageBench bench(ViewerPackageBench::CopyOf { ThePackage() });
    const std::string temporary = uidriver::ParentFolder(bench.ExtractionFolder());
    // A folder of the user's named like the launcher's, with a file named like its marker in a sub-folder.
    const std::string lookAlike = temporary + "\\tempPath";
    uidriver::MakeFolders(lookAlike + "\\sub");
    uidriver::WriteWholeFile(lookAlike + "\\data.bin", "the user's");
    uidriver::WriteWholeFile(lookAlike + "\\sub\\OFViewOpen.run", "not a marker here");
    // A live run's folder: its marker is held as the launcher holds it.
    const std::string live = temporary + "\\tempPath-7";
    uidriver::MakeFolders(live);
    uidriver::WriteWholeFile(live + "\\extracted.bin", "a live run's");
    const fw::UniqueFileHandle liveMarker(::CreateFileA((live + "\\" + kRunMarkerName).c_str(),
        GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
    ASSERT_TRUE(liveMarker);
    // An ended run's folder with a link to precious files.
    const std::string ended = temporary + "\\tempPath-8";
    uidriver::MakeFolders(ended + "\\sub");
    uidriver::WriteWholeFile(ended + "\\" + kRunMarkerName, "");
    uidriver::WriteWholeFile(ended + "\\sub\\extracted.bin", "decrypted");
    const std::string precious = bench.WorkingFolder() + "\\precious";
    uidriver::MakeFolders(precious);
    uidriver::WriteWholeFile(precious + "\\kept.txt", "keep me");
    const std::string link = ended + "\\sub\\precious-link";
    ASSERT_TRUE(MakeUnixSymlink(precious.c_str(), link.c_str()));
    // A link named like a run's folder, to a folder of the user's that holds a stale marker.
    const std::string usersFolder = bench.WorkingFolder() + "\\users";
    uidriver::MakeFolders(usersFolder);
    uidriver::WriteWholeFile(usersFolder + "\\" + kRunMarkerName, "");
    uidriver::WriteWholeFile(usersFolder + "\\work.txt", "the user's work");
    const std::string namedLikeARun = temporary + "\\tempPath-9";
    ASSERT_TRUE(MakeUnixSymlink(usersFolder.c_str(), namedLikeARun.c_str()));
    const auto lookAlikeBefore = Snapshot(lookAlike);
    const auto liveBefore = Snapshot(live);
    const auto usersBefore = Snapshot(usersFolder);

    CompleteRun(bench);

    EXPECT_EQ(Snapshot(lookAlike), lookAlikeBefore);
    EXPECT_EQ(Snapshot(live), liveBefore);
    EXPECT_EQ(Snapshot(usersFolder), usersBefore) << "the reclaim went through a link named like its folders";
    EXPECT_TRUE(uidriver::FolderExists(namedLikeARun)) << "the link named like a run's folder was removed";
    EXPECT_TRUE(RemoveUnixSymlink(namedLikeARun.c_str()));
    EXPECT_EQ(uidriver::ReadWholeFile(precious + "\\kept.txt"), "keep me");
    EXPECT_FALSE(uidriver::FileExists(ended + "\\sub\\extracted.bin")) << "the ended run's folder stayed";
    // Wine opens no link as a link: it stays, with the folders that hold it.
    if (uidriver::FolderExists(link)) {
        EXPECT_TRUE(RemoveUnixSymlink(link.c_str()));
    }
}

// Closes the viewer the launcher started and holds every thread of the launcher inside its clean-up, its
// folder still there.
testing::AssertionResult HoldInItsCleanUp(const uidriver::Process& launcher, const ViewerPackageBench& bench,
    std::optional<uidriver::HeldThreads>& held)
{
    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    if (!viewer)
        return testing::AssertionFailure() << "the viewer did not start";
    CloseTheViewer(viewer);
    const bool caught = uidriver::PollUntil([&] {
        held.emplace(launcher.Id(), 0);
        if (LauncherCleansUp() && uidriver::FolderExists(bench.ExtractionFolder()))
            return true;
        held.reset();
        return false;
    });
    return caught ? testing::AssertionSuccess()
                  : testing::AssertionFailure() << "the launcher did not clean up";
}

// How the first launcher's clean-up ends while a second one waits for it: it finishes, or the first
// launcher crashes in it and leaves the mutex the second one waits for abandoned. The waiting launcher has
// no window yet, so there is nothing of it to ask to answer.
struct CleanUpEnd {
    const char* name;
    bool crashes;
};

const CleanUpEnd kCleanUpEnds[] = { { "finishes", false }, { "crashes", true } };

class SecondLauncher : public testing::TestWithParam<CleanUpEnd> { };

TEST_P(SecondLauncher, WaitsForAnotherOnesCleanUpAndRuns)
{
    ViewerPackageBench bench(ViewerPackageBench::CopyOf { ThePackage() });
    auto first = bench.Start();
    // Every thread of the first launcher stands inside its clean-up until the second one has arrived
    // there: a second launcher that does not wait refuses, or starts a viewer, meanwhile.
    std::optional<uidriver::HeldThreads> held;
    ASSERT_TRUE(HoldInItsCleanUp(first, bench, held));

    const auto second = bench.Start();
    EXPECT_FALSE(uidriver::PollUntil(
        [&] {
            return uidriver::WaitForMessageBox(second.Id(), uidriver::Timeout { 0 }) != nullptr
                || uidriver::FindWindows(kViewerWindow).size() > 0 || second.Wait(uidriver::Timeout { 0 });
        },
        kSecondArrivesWithin))
        << "the second launcher did not wait for the first one's clean-up";
    if (GetParam().crashes) {
        first.Kill();
        ASSERT_TRUE(first.Wait(kRunTimeout)) << "the first launcher was not ended";
    }
    held.reset();
    const FirstWindow shown = WaitForViewerOrMessageBox(second);
    ASSERT_EQ(shown.messageBox, nullptr)
        << "the second launcher refused: " << uidriver::ReadMessageBox(shown.messageBox).text;
    const HWND secondViewer = shown.viewer;
    ASSERT_NE(secondViewer, nullptr) << "the second launcher did not start the viewer";
    EXPECT_TRUE(first.Wait(uidriver::Timeout { 0 })) << "the viewer started before the first launcher ended";
    CloseTheViewer(secondViewer);
    ASSERT_TRUE(second.Wait(kRunTimeout));
    // The crashed run's folder goes with the second run.
    EXPECT_TRUE(bench.TemporaryContents().empty());
}

INSTANTIATE_TEST_SUITE_P(CleanUpEnds, SecondLauncher, testing::ValuesIn(kCleanUpEnds),
    [](const testing::TestParamInfo<CleanUpEnd>& info) { return std::string(info.param.name); });

// The wait for another launcher's clean-up is bounded: one that cleans up for longer than a minute (held
// there) is taken for a running launcher, and the second one refuses as beside any running launcher.
TEST(Reclaim, ASecondLauncherWaitsAMinuteAtMostForAnotherOnesCleanUp)
{
    constexpr std::chrono::seconds kAlmostTheBound { 55 };
    ViewerPackageBench bench(ViewerPackageBench::CopyOf { ThePackage() });
    const auto first = bench.Start();
    std::optional<uidriver::HeldThreads> held;
    ASSERT_TRUE(HoldInItsCleanUp(first, bench, held));

    const auto started = std::chrono::steady_clock::now();
    const auto second = bench.Start();
    const HWND box = uidriver::WaitForMessageBox(second.Id(), uidriver::Timeout { 90000 });
    const auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_NE(box, nullptr) << "the second launcher still waits after 90 s";
    EXPECT_EQ(uidriver::ReadMessageBox(box).text, kViewerRunning.Expected());
    EXPECT_GE(waited, kAlmostTheBound) << "the second launcher did not wait for the clean-up";
    EXPECT_FALSE(uidriver::FindWindows(kViewerWindow).size() > 0) << "a viewer started beside the clean-up";
    EXPECT_TRUE(uidriver::Click(::GetDlgItem(box, IDOK)));
    ASSERT_TRUE(second.Wait(kRunTimeout));
    held.reset();
    ASSERT_TRUE(first.Wait(kRunTimeout)) << "the first launcher did not end once let go";
    EXPECT_TRUE(bench.TemporaryContents().empty());
}

// An ended run's folder outlasts the run: a file in it is held open, and the reclaim's thread alone stands
// while it tries again. The run goes on to its end, and the launcher waits for the reclaim with its
// windows answering; once both are let go, it ends with nothing left.
TEST(Reclaim, TheLauncherWaitsForTheReclaimWithItsWindowsAnswering)
{
    ViewerPackageBench bench(ViewerPackageBench::CopyOf { ThePackage() });
    const std::string ended = uidriver::ParentFolder(bench.ExtractionFolder()) + "\\tempPath-8";
    uidriver::MakeFolders(ended);
    uidriver::WriteWholeFile(ended + "\\" + kRunMarkerName, "");
    const std::string extracted = ended + "\\extracted.bin";
    uidriver::WriteWholeFile(extracted, "decrypted");
    // Without delete sharing: the reclaim tries again for its patience, long enough to catch its thread.
    fw::UniqueFileHandle heldFile(::CreateFileA(extracted.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(heldFile);
    const auto launcher = bench.Start();
    std::optional<uidriver::HeldThreads> reclaim;
    ASSERT_TRUE(uidriver::PollUntil(
        [&] {
            reclaim.emplace(launcher.Id(), kReclaimThread);
            return reclaim->Count() > 0;
        },
        uidriver::kDefaultTimeout, uidriver::Timeout { 2 }))
        << "no thread of the reclaim was seen";

    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer did not start";
    EXPECT_TRUE(bench.ViewerSawThePackageWhole());
    CloseTheViewer(viewer);
    ASSERT_TRUE(
        uidriver::PollUntil([&] { return !uidriver::FolderExists(bench.ExtractionFolder()); }, kRunTimeout))
        << "the run's folder stayed";
    EXPECT_NE(ExpectEveryWindowAnswers(launcher.Id()), 0u) << "the launcher has no window to ask";
    EXPECT_FALSE(launcher.Wait(uidriver::Timeout { 0 })) << "the launcher ended before the reclaim";

    // The file first: the reclaim's next try takes it.
    heldFile.Reset();
    reclaim.reset();
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after the reclaim";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "left: " << bench.TemporaryContents().front();
}

// A helper the viewer left holds one extracted file open past the clean-up (no delete sharing), as a
// crash reporter or a scanner may: the launcher still ends, the folder stays with its marker, and the
// next run, once the hold is gone, deletes it.
TEST(Reclaim, AFileHeldPastTheCleanUpGoesWithTheNextRunOnceLetGo)
{
    PlantFailureLog();
    ViewerPackageOptions options;
    options.leavesHelper = true;
    ViewerPackageBench bench(options);
    const fw::UniqueKernelHandle letGo(::CreateEventA(nullptr, TRUE, FALSE, kLetGoEventName));
    ASSERT_TRUE(letGo);
    // The first launcher's process lives until the end: its job would end the helper.
    const auto first = bench.Start();
    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer did not start";
    const auto helperHolds = [] {
        return fw::UniqueKernelHandle(::OpenEventA(SYNCHRONIZE, FALSE, kHoldingEventName)).IsValid();
    };
    ASSERT_TRUE(helperHolds()) << "the viewer left no helper";
    const std::vector<HWND> windows = uidriver::FindWindows({ "", "", first.Id(), false });
    ASSERT_FALSE(windows.empty()) << "the launcher has no window";
    const DWORD uiThread = ::GetWindowThreadProcessId(windows.front(), nullptr);
    CloseTheViewer(viewer);
    // The clean-up's thread waits for the hold, and stands there while the launcher's windows are asked
    // to answer. Once it has ended, the launcher has no thread but its windows' one.
    std::optional<uidriver::HeldThreads> cleanUp;
    ASSERT_TRUE(uidriver::PollUntil([&] {
        cleanUp.emplace(first.Id(), uiThread);
        if (LauncherCleansUp() && cleanUp->Count() > 0
            && uidriver::FileExists(bench.ExtractionFolder() + "\\DataF\\profile.ini"))
            return true;
        cleanUp.reset();
        return false;
    })) << "the clean-up was not seen waiting for the held file";
    EXPECT_NE(ExpectEveryWindowAnswers(first.Id()), 0u) << "the launcher has no window to ask";
    cleanUp.reset();
    ASSERT_TRUE(first.Wait(kRunTimeout)) << "the launcher waits for a hold that lasts";
    EXPECT_EQ(first.ExitCode(), 0u);

    const std::vector<std::string> left = bench.TemporaryContents();
    ExpectOnlyTheHeldProfileLeft(left);
    ExpectLogged({ { "delete the extraction folder" }, std::nullopt, "Win32 " });

    ASSERT_TRUE(::SetEvent(letGo.Get()));
    ASSERT_TRUE(uidriver::PollUntil([&] { return !helperHolds(); }, kRunTimeout)) << "the helper held on";
    CompleteRun(bench);
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "left: " << bench.TemporaryContents().front();
}

} // namespace
