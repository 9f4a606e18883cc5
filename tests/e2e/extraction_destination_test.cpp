// The launcher whose temporary folder lies on a removable drive: the folder chooser, the refusal of an
// unusable choice, giving up, and a chosen folder that already holds files of its own.
#include "catalogue_text.h"
#include "disk.h"
#include "folder_chooser.h"
#include "launcher_dialog.h"
#include "message_box.h"
#include "messages.h"
#include "process.h"
#include "screenshot.h"
#include "tree_view.h"
#include "viewer_package.h"
#include "window_find.h"
#include "window_state.h"

#include "tests/unit/support/folder_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {


const CatalogueText kChooserTitle{"展開先の指定", "Specify the extraction location"};
const CatalogueText kRefusal{
    "指定したフォルダーには展開できません。\n以下の条件に当てはまっていないかご確認ください。\n"
    "・ローカルドライブ以外を指定している。\n・ハードディスク容量が少ないドライブを指定している。",
    "Can not extract to the specified folder. \nPlease confirm that the conditions do not match the following. "
    "\n-Other than local drive is specified. \n-Specifying the drive with little capacity."};

// A folder on the removable test drive, removed with everything in it afterwards.
class RemovableFolder {
public:
    explicit RemovableFolder(const std::string& name) : path_(std::string(REMOVABLE_DRIVE) + name)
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
    RemovableTemporaryFolder() : RemovableFolder("temp") { uidriver::MakeFolders(Path() + "\\tempPath"); }
};

// Selects folder in the chooser. Wine's chooser now and then misses a folder made just before it
// started, and can fall back only to a parent below the drive's root: folder should lie deeper.
bool Choose(HWND chooser, const std::string& folder)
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
    EXPECT_EQ(uidriver::TreeViewSelection(uidriver::ChildByClass(chooser, "SysTreeView32")), "tempPath");
    uidriver::SaveScreenshot(uidriver::ScreenshotFile(SCREENSHOT_DIR, "destination-" + shotName), chooser);
    return chooser;
}

TEST(ExtractionDestination, RefusesARemovableChoiceAndEndsSilentlyWhenCancelled)
{
    RemovableTemporaryFolder temporary;
    ViewerPackageBench bench({0, 0}, temporary.Path());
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
    EXPECT_EQ(uidriver::ListTree(removableChoice), std::vector<std::string>{"own.txt"});
}

TEST(ExtractionDestination, AChosenFolderHoldsWhatItHeldBeforeTheRun)
{
    RemovableTemporaryFolder temporary;
    ViewerPackageBench bench({0, 0}, temporary.Path());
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
    const HWND viewerWindow = uidriver::WaitForWindow({"OFViewTestViewer", "ORBIS-FIELDView"}, kRunTimeout);
    ASSERT_NE(viewerWindow, nullptr);
    EXPECT_EQ(WhyNotPrivate((chosen + "\\OFViewOpen-extract-2").c_str()), "");
    EXPECT_TRUE(uidriver::Post(viewerWindow, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after the viewer";

    EXPECT_EQ(uidriver::ListTree(chosen), chosenBefore);
    EXPECT_EQ(uidriver::ReadWholeFile(chosen + "\\own.txt"), "the user's");
    EXPECT_EQ(uidriver::ReadWholeFile(chosen + "\\keep\\ORBIS-FIELDView.exe"), "the user's too");
    EXPECT_EQ(uidriver::ReadWholeFile(chosen + "\\OFViewOpen-extract\\kept.txt"), "kept");
    EXPECT_EQ(bench.TemporaryContents(), std::vector<std::string>{"tempPath\\"});
}

} // namespace
