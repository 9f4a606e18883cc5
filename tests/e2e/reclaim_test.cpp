// What a run that ended without its clean-up leaves is deleted by the next run, and nothing else is: a
// look-alike folder without the run's marker, a live run's folder, and what a link in a dead run's folder
// points at all stay. A launcher started while another one only cleans up waits for it.
#include "catalogue_text.h"
#include "disk.h"
#include "launcher_dialog.h"
#include "message_box.h"
#include "messages.h"
#include "poll.h"
#include "process.h"
#include "viewer_package.h"
#include "window_find.h"

#include "framework/unique_handle.h"
#include "tests/support/unix_link.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const uidriver::WindowQuery kViewerWindow { "OFViewTestViewer", "ORBIS-FIELDView" };
// Enough entries that the extraction and the clean-up each last a moment.
constexpr int kFillerFiles = 3000;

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
    const auto lookAlikeBefore = Snapshot(lookAlike);
    const auto liveBefore = Snapshot(live);

    CompleteRun(bench);

    EXPECT_EQ(Snapshot(lookAlike), lookAlikeBefore);
    EXPECT_EQ(Snapshot(live), liveBefore);
    EXPECT_EQ(uidriver::ReadWholeFile(precious + "\\kept.txt"), "keep me");
    EXPECT_FALSE(uidriver::FileExists(ended + "\\sub\\extracted.bin")) << "the ended run's folder stayed";
    // Wine opens no link as a link: it stays, with the folders that hold it.
    if (uidriver::FolderExists(link)) {
        EXPECT_TRUE(RemoveUnixSymlink(link.c_str()));
    }
}

TEST(Reclaim, ALauncherStartedDuringAnotherOnesCleanUpWaitsAndRuns)
{
    ViewerPackageBench bench(ViewerPackageBench::CopyOf { ThePackage() });
    const auto first = bench.Start();
    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer did not start";
    CloseTheViewer(viewer);
    ASSERT_TRUE(uidriver::PollUntil(LauncherCleansUp)) << "the first launcher did not clean up";

    const auto second = bench.Start();
    HWND box = nullptr;
    const HWND secondViewer = uidriver::PollUntil(
        [&]() -> HWND {
            box = uidriver::WaitForMessageBox(second.Id(), uidriver::Timeout { 0 });
            return box ? box : uidriver::WaitForWindow(kViewerWindow, uidriver::Timeout { 0 });
        },
        kRunTimeout);
    ASSERT_EQ(box, nullptr) << "the second launcher refused: " << uidriver::ReadMessageBox(box).text;
    ASSERT_NE(secondViewer, nullptr) << "the second launcher did not start the viewer";
    EXPECT_TRUE(first.Wait(uidriver::Timeout { 0 })) << "the viewer started before the first launcher ended";
    CloseTheViewer(secondViewer);
    ASSERT_TRUE(second.Wait(kRunTimeout));
    EXPECT_TRUE(bench.TemporaryContents().empty());
}

} // namespace
