// The launcher whose temporary folder lies on a removable drive: the folder chooser, the refusal of an
// unusable choice, giving up, and a chosen folder that already holds files of its own.
#include "disk.h"
#include "folder_chooser.h"
#include "message_box.h"
#include "messages.h"
#include "process.h"
#include "screenshot.h"
#include "text_encoding.h"
#include "tree_view.h"
#include "window_find.h"
#include "window_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

bool JapaneseUi()
{
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE;
}

std::string Catalogue(const char* japanese, const char* english)
{
    const auto text = uidriver::AnsiFromUtf8(JapaneseUi() ? japanese : english);
    return text ? *text : std::string("(not representable)");
}

std::string ChooserTitle()
{
    return Catalogue("展開先の指定", "Specify the extraction location");
}

std::string RefusalText()
{
    return Catalogue("指定したフォルダーには展開できません。\n以下の条件に当てはまっていないかご確認ください。\n"
                     "・ローカルドライブ以外を指定している。\n・ハードディスク容量が少ないドライブを指定している。",
        "Can not extract to the specified folder. \nPlease confirm that the conditions do not match the "
        "following. \n-Other than local drive is specified. \n-Specifying the drive with little capacity.");
}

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

// One launcher beside a package, whose temporary folder lies on the removable drive. A folder "tempPath"
// is left there from an earlier run, so the chooser can show it selected.
class RemovableTemporaryBench {
public:
    RemovableTemporaryBench()
    {
        uidriver::MakeFolders(launcherFolder_);
        uidriver::CopyFileTo(OFVIEWOPEN_EXE, exe_);
        uidriver::WriteWholeFile(launcherFolder_ + "\\OFView.qpk", "PK\x05\x06 any bytes will do until extraction");
        uidriver::MakeFolders(temporary_.Path() + "\\tempPath");
    }

    uidriver::Process Start() const
    {
        return uidriver::Process::Start(
            {exe_, {}, scratch_.Path(), {{"TMP", temporary_.Path()}, {"TEMP", temporary_.Path()}}});
    }

    const uidriver::ScratchFolder& Scratch() const { return scratch_; }
    std::vector<std::string> Temporary() const { return uidriver::ListTree(temporary_.Path()); }
    std::vector<std::string> Launcher() const { return uidriver::ListTree(launcherFolder_); }

private:
    uidriver::ScratchFolder scratch_{"destination"};
    RemovableFolder temporary_{"temp"};
    std::string launcherFolder_ = scratch_ / "launcher";
    std::string exe_ = launcherFolder_ + "\\OFViewOpen.exe";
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
    EXPECT_NE(std::find(statics.begin(), statics.end(), ChooserTitle()), statics.end());
    EXPECT_EQ(uidriver::TreeViewSelection(uidriver::ChildByClass(chooser, "SysTreeView32")), "tempPath");
    uidriver::SaveScreenshot(uidriver::ScreenshotFile(SCREENSHOT_DIR, "destination-" + shotName), chooser);
    return chooser;
}

TEST(ExtractionDestination, RefusesARemovableChoiceAndEndsSilentlyWhenCancelled)
{
    RemovableTemporaryBench bench;
    RemovableFolder removable("choice");
    const std::string removableChoice = removable.Path() + "\\folder";
    uidriver::MakeFolders(removableChoice);
    uidriver::WriteWholeFile(removableChoice + "\\own.txt", "the user's");
    const auto temporaryBefore = bench.Temporary();
    const auto launcherBefore = bench.Launcher();
    const auto launcher = bench.Start();

    HWND chooser = WaitForProposingChooser(launcher, "chooser");
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(Choose(chooser, removableChoice));
    ASSERT_TRUE(uidriver::Click(uidriver::Child(chooser, IDOK)));

    const HWND box = uidriver::WaitForMessageBox(launcher.Id());
    ASSERT_NE(box, nullptr) << "the removable drive was not refused";
    const auto refusal = uidriver::ReadMessageBox(box);
    uidriver::SaveScreenshot(uidriver::ScreenshotFile(SCREENSHOT_DIR, "destination-refused"), box);
    EXPECT_EQ(refusal.text, RefusalText());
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
    EXPECT_EQ(bench.Temporary(), temporaryBefore);
    EXPECT_EQ(bench.Launcher(), launcherBefore);
    EXPECT_EQ(uidriver::ListTree(removableChoice), std::vector<std::string>{"own.txt"});
}

// Even a folder of the user's that bears the extraction folder's name is left alone: the run makes a new
// one beside it, and deletes only that one when it ends (here after the package fails to open).
TEST(ExtractionDestination, AChosenFolderGetsAFolderOfItsOwn)
{
    RemovableTemporaryBench bench;
    const std::string chosen = bench.Scratch() / "chosen";
    uidriver::MakeFolders(chosen + "\\keep");
    uidriver::MakeFolders(chosen + "\\OFViewOpen-extract");
    uidriver::WriteWholeFile(chosen + "\\own.txt", "the user's");
    uidriver::WriteWholeFile(chosen + "\\keep\\ORBIS-FIELDView.exe", "the user's too");
    uidriver::WriteWholeFile(chosen + "\\OFViewOpen-extract\\own.txt", "the user's as well");
    const auto chosenBefore = uidriver::ListTree(chosen);
    const auto launcher = bench.Start();

    const HWND chooser = WaitForProposingChooser(launcher, "chooser-good");
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(Choose(chooser, chosen));
    ASSERT_TRUE(uidriver::Click(uidriver::Child(chooser, IDOK)));

    const HWND box = uidriver::WaitForMessageBox(launcher.Id());
    ASSERT_NE(box, nullptr) << "the package that cannot be opened was not reported";
    // The launcher's folder inside the chosen one, while the run lasts.
    auto during = chosenBefore;
    during.push_back("OFViewOpen-extract-2\\");
    std::sort(during.begin(), during.end());
    EXPECT_EQ(uidriver::ListTree(chosen), during);
    ASSERT_TRUE(uidriver::Click(::GetDlgItem(box, IDOK)));
    ASSERT_TRUE(launcher.Wait()) << "the launcher did not end after the message";

    // The user's files as they were.
    EXPECT_EQ(uidriver::ListTree(chosen), chosenBefore);
    EXPECT_EQ(uidriver::ReadWholeFile(chosen + "\\own.txt"), "the user's");
    EXPECT_EQ(uidriver::ReadWholeFile(chosen + "\\keep\\ORBIS-FIELDView.exe"), "the user's too");
    EXPECT_EQ(uidriver::ReadWholeFile(chosen + "\\OFViewOpen-extract\\own.txt"), "the user's as well");
}

} // namespace
