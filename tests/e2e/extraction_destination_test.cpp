// The launcher whose temporary folder lies on a removable drive: the folder chooser, the refusal of an
// unusable choice, giving up, and a chosen folder that already holds files of its own.
#include "catalogue_text.h"
#include "tests/runner/skip_reasons.h"
#include "disk.h"
#include "folder_chooser.h"
#include "launcher_dialog.h"
#include "message_box.h"
#include "messages.h"
#include "poll.h"
#include "process.h"
#include "screenshot.h"
#include "text_encoding.h"
#include "tree_view.h"
#include "failure_log_file.h"
#include "viewer_package.h"
#include "window_find.h"
#include "window_state.h"

#include "tests/support/folder_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const CatalogueText kChooserTitle { "展開先の指定", "Specify the extraction location" };
const CatalogueText kRefusal {
    "指定したフォルダーには展開できません。\n以下の条件に当てはまっていないかご確認ください。\n"
    "・ローカルドライブ以外を指定している。\n・ハードディスク容量が少ないドライブを指定している。",
    "Can not extract to the specified folder. \nPlease confirm that the conditions do not match the "
    "following. "
    "\n-Other than local drive is specified. \n-Specifying the drive with little capacity."
};

// A folder on the removable test drive, removed with everything in it afterwards.
class RemovableFolder {
public:
    explicit RemovableFolder(const std::string& name)
        : path_(std::string(REMOVABLE_DRIVE) + name)
    {
        uidriver::MakeFolders(path_);
    }
    ~RemovableFolder() { uidriver::RemoveTree(path_); }
    RemovableFolder(const RemovableFolder&) = delete;
    RemovableFolder& operator=(const RemovableFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The removable drive's folder for the launcher's temporary folder. A folder "tempPath" is left there
// from an earlier run, so the chooser can show it selected.
class RemovableTemporaryFolder : public RemovableFolder {
public:
    RemovableTemporaryFolder()
        : RemovableFolder("temp")
    {
        uidriver::MakeFolders(Path() + "\\tempPath");
    }
};

// Selects folder in the chooser. Wine's chooser now and then misses a folder made just before it
// started, and can fall back only to a parent below the drive's root: folder should lie deeper.
template <class Path> bool Choose(HWND chooser, const Path& folder)
{
    return uidriver::PollUntil([&] { return uidriver::SelectFolder(chooser, folder); });
}

// The chooser, checked for its title and the proposed folder's selection.
HWND WaitForProposingChooser(const uidriver::Process& launcher, const std::string& shotName)
{
    const HWND chooser = uidriver::WaitForFolderChooser(launcher.Id());
    if (!chooser) {
        ADD_FAILURE() << "the launcher showed no folder chooser";
        return nullptr;
    }
    std::vector<std::string> statics;
    for (HWND control : uidriver::Children(chooser, "Static"))
        statics.push_back(uidriver::Text(control));
    EXPECT_NE(std::find(statics.begin(), statics.end(), kChooserTitle.Expected()), statics.end());
    // The chooser selects the proposed folder from its callback, a moment after it shows.
    const HWND tree = uidriver::ChildByClass(chooser, "SysTreeView32");
    EXPECT_TRUE(uidriver::PollUntil([&] { return uidriver::TreeViewSelection(tree) == "tempPath"; }))
        << "selected: " << uidriver::TreeViewSelection(tree);
    uidriver::SaveScreenshot(uidriver::ScreenshotFile(SCREENSHOT_DIR, "destination-" + shotName), chooser);
    return chooser;
}

TEST(ExtractionDestination, RefusesARemovableChoiceAndEndsSilentlyWhenCancelled)
{
    PlantFailureLog();
    RemovableTemporaryFolder temporary;
    ViewerPackageBench bench({ 0, 0 }, temporary.Path());
    RemovableFolder removable("choice");
    const std::string removableChoice = removable.Path() + "\\folder";
    uidriver::MakeFolders(removableChoice);
    uidriver::WriteWholeFile(removableChoice + "\\own.txt", "the user's");
    const auto temporaryBefore = bench.TemporaryContents();
    const auto launcher = bench.Start();

    HWND chooser = WaitForProposingChooser(launcher, "chooser");
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(Choose(chooser, removableChoice));
    ASSERT_TRUE(uidriver::Click(uidriver::Child(chooser, IDOK)));

    const HWND box = uidriver::WaitForMessageBox(launcher.Id());
    ASSERT_NE(box, nullptr) << "the removable drive was not refused";
    const auto refusal = uidriver::ReadMessageBox(box);
    uidriver::SaveScreenshot(uidriver::ScreenshotFile(SCREENSHOT_DIR, "destination-refused"), box);
    EXPECT_EQ(refusal.text, kRefusal.Expected());
    EXPECT_EQ(refusal.title, "OFViewOpen");
    EXPECT_STREQ(uidriver::IconName(refusal.icon), uidriver::IconName(uidriver::MessageBoxIcon::Warning));
    EXPECT_EQ(refusal.buttons.size(), 1u);
    ASSERT_TRUE(uidriver::Click(::GetDlgItem(box, IDOK)));

    // Asked again, proposing the temporary folder again, not the refused choice.
    chooser = WaitForProposingChooser(launcher, "chooser-again");
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(uidriver::Click(uidriver::Child(chooser, IDCANCEL)));
    // A message box would keep the launcher waiting.
    ASSERT_TRUE(launcher.Wait()) << "the launcher did not end when the chooser was cancelled";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_EQ(bench.TemporaryContents(), temporaryBefore);
    EXPECT_FALSE(bench.ViewerReport()) << "the viewer was started";
    EXPECT_EQ(uidriver::ListTree(removableChoice), std::vector<std::string> { "own.txt" });
    EXPECT_TRUE(PlantedFailureLogKept()) << "the run the user ended changed the failure log";
}

TEST(ExtractionDestination, AChosenFolderHoldsWhatItHeldBeforeTheRun)
{
    RemovableTemporaryFolder temporary;
    ViewerPackageBench bench({ 0, 0 }, temporary.Path());
    const std::string chosen = bench.WorkingFolder() + "\\chosen";
    uidriver::MakeFolders(chosen + "\\keep");
    uidriver::WriteWholeFile(chosen + "\\own.txt", "the user's");
    uidriver::WriteWholeFile(chosen + "\\keep\\ORBIS-FIELDView.exe", "the user's too");
    // A folder of the name the launcher gives its own: taken, so the launcher makes another.
    uidriver::MakeFolders(chosen + "\\OFViewOpen-extract");
    uidriver::WriteWholeFile(chosen + "\\OFViewOpen-extract\\kept.txt", "kept");
    const auto chosenBefore = uidriver::ListTree(chosen);
    const auto launcher = bench.Start();

    const HWND chooser = WaitForProposingChooser(launcher, "chooser-good");
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(Choose(chooser, chosen));
    ASSERT_TRUE(uidriver::Click(uidriver::Child(chooser, IDOK)));

    ASSERT_TRUE(uidriver::PollUntil([&] { return bench.ViewerReport().has_value(); }, kRunTimeout))
        << "the viewer was not started";
    EXPECT_EQ(bench.ViewerReport()->at("path"), chosen + "\\OFViewOpen-extract-2\\ORBIS-FIELDView.exe");
    EXPECT_TRUE(bench.ViewerSawThePackageWhole());
    const HWND viewerWindow = uidriver::WaitForWindow({ "OFViewTestViewer", "ORBIS-FIELDView" }, kRunTimeout);
    ASSERT_NE(viewerWindow, nullptr);
    EXPECT_EQ(WhyNotPrivate((chosen + "\\OFViewOpen-extract-2").c_str()), "");
    EXPECT_TRUE(uidriver::Post(viewerWindow, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after the viewer";

    EXPECT_EQ(uidriver::ListTree(chosen), chosenBefore);
    EXPECT_EQ(uidriver::ReadWholeFile(chosen + "\\own.txt"), "the user's");
    EXPECT_EQ(uidriver::ReadWholeFile(chosen + "\\keep\\ORBIS-FIELDView.exe"), "the user's too");
    EXPECT_EQ(uidriver::ReadWholeFile(chosen + "\\OFViewOpen-extract\\kept.txt"), "kept");
    EXPECT_EQ(bench.TemporaryContents(), std::vector<std::string> { "tempPath\\" });
}

// A run ended hard while its viewer ran from a chosen folder: the next run, even one that needs no
// chooser, deletes what it left there and nothing of the user's.
TEST(ExtractionDestination, TheNextRunDeletesWhatAnEndedRunLeftInAChosenFolder)
{
    RemovableTemporaryFolder temporary;
    ViewerPackageBench bench({ 0, 0 }, temporary.Path());
    const std::string chosen = bench.WorkingFolder() + "\\chosen";
    uidriver::MakeFolders(chosen);
    uidriver::WriteWholeFile(chosen + "\\own.txt", "the user's");
    {
        const auto launcher = bench.Start();
        const HWND chooser = WaitForProposingChooser(launcher, "chooser-ended");
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(Choose(chooser, chosen));
        ASSERT_TRUE(uidriver::Click(uidriver::Child(chooser, IDOK)));
        const HWND viewerWindow
            = uidriver::WaitForWindow({ "OFViewTestViewer", "ORBIS-FIELDView" }, kRunTimeout);
        ASSERT_NE(viewerWindow, nullptr) << "the viewer was not started";
        // The launcher alone, as the Task Manager ends it; then the viewer is closed.
        ASSERT_TRUE(::TerminateProcess(launcher.Handle(), 1));
        ASSERT_TRUE(launcher.Wait(kRunTimeout));
        EXPECT_TRUE(uidriver::Post(viewerWindow, WM_CLOSE));
        ASSERT_TRUE(uidriver::PollUntil([&] { return !::IsWindow(viewerWindow); }, kRunTimeout));
    }
    ASSERT_TRUE(uidriver::FolderExists(chosen + "\\OFViewOpen-extract")) << "the ended run left nothing";

    ViewerPackageBench next(ViewerPackageBench::CopyOf { bench.LauncherFolder() + "\\OFView.qpk" });
    const auto launcher = next.Start();
    const HWND viewerWindow = uidriver::WaitForWindow({ "OFViewTestViewer", "ORBIS-FIELDView" }, kRunTimeout);
    ASSERT_NE(viewerWindow, nullptr) << "the next run did not start the viewer";
    EXPECT_TRUE(uidriver::Post(viewerWindow, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after the viewer";
    EXPECT_EQ(uidriver::ListTree(chosen), std::vector<std::string> { "own.txt" });
    EXPECT_EQ(uidriver::ReadWholeFile(chosen + "\\own.txt"), "the user's");
}

} // namespace

namespace {

// A chosen folder named in a script the run's code page lacks (reached by its short name), or with
// characters whose trail byte is 0x5C.
struct ChosenNameCase {
    const char* name;
    UINT codePage;
    const char* folder;
};

const ChosenNameCase kChosenNames[] = {
    { "accented", 932, "Ærø" },
    { "japanese", 1252, "データ" },
    { "trail_bytes_5C", 932, "ソフト表" },
};

class ChosenFolderName : public testing::TestWithParam<ChosenNameCase> { };

TEST_P(ChosenFolderName, TheViewerRunsFromIt)
{
    const ChosenNameCase& c = GetParam();
    if (::GetACP() != c.codePage)
        GTEST_SKIP() << kNotInThisRun << "a name code page " << c.codePage << " cannot spell";
    RemovableTemporaryFolder temporary;
    ViewerPackageBench bench({ 0, 0 }, temporary.Path());
    const std::wstring chosenWide
        = uidriver::WideFromAnsi(bench.WorkingFolder()) + L"\\" + uidriver::WideFromUtf8(c.folder);
    const std::string chosen = uidriver::MakeFolderWide(chosenWide);
    const auto launcher = bench.Start();

    const HWND chooser = WaitForProposingChooser(launcher, "chooser-" + std::string(c.name));
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(Choose(chooser, chosenWide));
    ASSERT_TRUE(uidriver::Click(uidriver::Child(chooser, IDOK)));

    ASSERT_TRUE(uidriver::PollUntil([&] { return bench.ViewerReport().has_value(); }, kRunTimeout))
        << "the viewer was not started";
    const std::string extraction = chosen + "\\OFViewOpen-extract";
    const std::string viewer = uidriver::LongPathUtf8(extraction + "\\ORBIS-FIELDView.exe");
    ASSERT_FALSE(viewer.empty()) << "no viewer in the extraction folder";
    EXPECT_EQ(bench.ViewerReport()->at("longpath"), viewer);
    const HWND viewerWindow = uidriver::WaitForWindow({ "OFViewTestViewer", "ORBIS-FIELDView" }, kRunTimeout);
    ASSERT_NE(viewerWindow, nullptr);
    EXPECT_EQ(NotExtracted(bench.ViewerFolder(), extraction), std::vector<std::string> {});
    EXPECT_TRUE(uidriver::Post(viewerWindow, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after the viewer";
    EXPECT_TRUE(uidriver::ListTree(chosen).empty()) << "the extraction folder stayed";
}

INSTANTIATE_TEST_SUITE_P(Cases, ChosenFolderName, testing::ValuesIn(kChosenNames),
    [](const testing::TestParamInfo<ChosenNameCase>& info) { return std::string(info.param.name); });

} // namespace
