// The launcher from its start to the extraction folder: the real OFViewOpen.exe in a fresh folder, with
// its temporary folder pointed at a fresh folder too, in the user-interface language of the run.
#include "catalogue_text.h"
#include "disk.h"
#include "message_box.h"
#include "messages.h"
#include "process.h"
#include "screenshot.h"
#include "text_encoding.h"
#include "users_temporary_folder.h"
#include "window_find.h"
#include "wine_version.h"

#include "tests/runner/skip_reasons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using uidriver::MessageBoxIcon;

const CatalogueText kPackageMissing { "OFView.qpkが存在しません。\nアプリケーションを終了します。",
    "OFView.qpk does not exist. \nExit the application." };
const CatalogueText kPackageInvalid { "OFView.qpkが不正です。アプリケーションを終了します。",
    "OFView.qpk is invalid. Exit the application." };

enum class Package { None, Folder, Empty, Unreadable };

// One launcher in its own folder beside a package, with a temporary folder of its own that holds only a
// file of the user's.
class LauncherBench {
public:
    explicit LauncherBench(Package package, const std::string& folderName = "launcher",
        const std::string& exeName = "OFViewOpen.exe")
        : folder_(scratch_ / folderName)
        , exe_(folder_ + "\\" + exeName)
        , temporary_(scratch_ / "temp")
    {
        uidriver::MakeFolders(folder_);
        uidriver::CopyFileTo(LAUNCHER_EXE, exe_);
        // A test killed on its time-out may have left another Windows version for the launcher behind.
        EXPECT_TRUE(uidriver::ResetWineVersionFor(exeName));
        const std::string packagePath = folder_ + "\\OFView.qpk";
        switch (package) {
        case Package::None:
            break;
        case Package::Folder:
            uidriver::MakeFolders(packagePath);
            break;
        case Package::Empty:
            uidriver::WriteWholeFile(packagePath, "");
            break;
        case Package::Unreadable:
            uidriver::WriteWholeFile(packagePath, "PK\x05\x06 not a whole end record");
            break;
        }
    }

    // Starts the launcher from another working folder, so that only its own folder can lead it to the
    // package.
    uidriver::Process Start() const
    {
        return uidriver::Process::Start(
            { exe_, {}, scratch_.Path(), { { "TMP", temporary_.Path() }, { "TEMP", temporary_.Path() } } });
    }

    // The folder the launcher starts in, which holds its own folder and its temporary folder.
    const std::string& WorkingFolder() const { return scratch_.Path(); }
    std::vector<std::string> TemporaryContents() const { return temporary_.Contents(); }

private:
    uidriver::ScratchFolder scratch_ { "launch" };
    std::string folder_;
    std::string exe_;
    uidriver::UsersTemporaryFolder temporary_;
};

// Reads the launcher's message box, keeps its picture, presses OK and waits for the launcher to end.
uidriver::MessageBoxContent AnswerMessageBox(const uidriver::Process& launcher, const std::string& shotName)
{
    const HWND box = uidriver::WaitForMessageBox(launcher.Id());
    if (!box) {
        ADD_FAILURE() << "the launcher showed no message box";
        return {};
    }
    const auto content = uidriver::ReadMessageBox(box);
    uidriver::SaveScreenshot(
        std::string(SCREENSHOT_DIR) + "/launch-" + shotName + "-" + LanguageTag() + ".png", box);
    EXPECT_TRUE(uidriver::Click(::GetDlgItem(box, IDOK)));
    EXPECT_TRUE(launcher.Wait()) << "the launcher did not end after OK";
    return content;
}

struct RefusalCase {
    const char* name;
    Package package;
    const CatalogueText* message;
};

const RefusalCase kRefusals[] = {
    { "no-package", Package::None, &kPackageMissing },
    { "package-is-folder", Package::Folder, &kPackageMissing },
    { "empty-package", Package::Empty, &kPackageInvalid },
    // Found and measured; it only fails when it is opened for extraction. The extraction folder made for
    // the run goes with it.
    { "unreadable-package", Package::Unreadable, &kExtractionFailed },
};

class PackageRefusal : public testing::TestWithParam<RefusalCase> { };

TEST_P(PackageRefusal, ShowsItsMessageAndCreatesNothing)
{
    const RefusalCase& c = GetParam();
    LauncherBench bench(c.package);
    const auto before = uidriver::ListTree(bench.WorkingFolder());
    const auto launcher = bench.Start();
    const auto content = AnswerMessageBox(launcher, c.name);
    EXPECT_EQ(content.text, c.message->Expected());
    EXPECT_EQ(content.title, "OFViewOpen");
    EXPECT_STREQ(uidriver::IconName(content.icon), uidriver::IconName(MessageBoxIcon::Warning));
    EXPECT_EQ(content.buttons.size(), 1u);
    EXPECT_TRUE(bench.TemporaryContents().empty());
    EXPECT_EQ(uidriver::ListTree(bench.WorkingFolder()), before) << "the launcher's folders changed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackageRefusal, testing::ValuesIn(kRefusals), [](const testing::TestParamInfo<RefusalCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

TEST(Launch, RefusesBesideARunningViewer)
{
    LauncherBench bench(Package::Unreadable);
    const auto viewer = uidriver::Process::Start(TEST_VIEWER_EXE, { "/timeout:60000" });
    const HWND viewerWindow = uidriver::WaitForWindow({ "OFViewTestViewer", "ORBIS-FIELDView", viewer.Id() });
    ASSERT_NE(viewerWindow, nullptr) << "the test viewer showed no window";

    const auto launcher = bench.Start();
    const auto content = AnswerMessageBox(launcher, "viewer-running");
    EXPECT_EQ(content.text, kViewerRunning.Expected());
    EXPECT_EQ(content.title, "OFViewOpen");
    EXPECT_STREQ(uidriver::IconName(content.icon), uidriver::IconName(MessageBoxIcon::Error));
    EXPECT_TRUE(bench.TemporaryContents().empty());
    // The viewer is untouched by the refused launch and still ends when it is closed.
    ASSERT_TRUE(uidriver::SysCommand(viewerWindow, SC_CLOSE));
    EXPECT_TRUE(viewer.Wait()) << "the test viewer did not end when closed";
}

// "表" is 0x95 0x5C in code page 932: a search that took its trail byte for a separator would look for
// the package in another folder (and say it is missing), and would cut the title short.
TEST(Launch, FindsItsPackageInAShiftJisPath)
{
    const auto hyo = uidriver::AnsiFromUtf8("表");
    if (!hyo || ::GetACP() != 932)
        GTEST_SKIP() << kNotInThisRun << "needs code page 932";
    for (const std::string& exeName : { std::string("OFViewOpen.exe"), *hyo + ".exe" }) {
        LauncherBench bench(Package::Unreadable, *hyo, exeName);
        const auto content = AnswerMessageBox(bench.Start(), "shift-jis-package");
        EXPECT_EQ(content.text, kExtractionFailed.Expected()) << exeName;
        EXPECT_EQ(content.title, exeName.substr(0, exeName.size() - 4)) << exeName;
    }
    LauncherBench bench(Package::None, *hyo, *hyo + ".exe");
    const auto content = AnswerMessageBox(bench.Start(), "shift-jis-title");
    EXPECT_EQ(content.title, *hyo);
    EXPECT_EQ(content.text, kPackageMissing.Expected());
}

} // namespace
