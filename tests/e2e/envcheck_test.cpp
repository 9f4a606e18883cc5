// The environment check of the real launcher beside a real package of the test viewer: Windows versions
// set through Wine's per-program settings, OpenGL 2.1 through Mesa's override, and the 32-bit viewer's
// data limits; the check dialog read through the UI driver, in the run's language.
#include "catalogue_text.h"
#include "check_dialog.h"
#include "failure_log_file.h"
#include "held_threads.h"
#include "launcher_dialog.h"
#include "message_box.h"
#include "messages.h"
#include "poll.h"
#include "process.h"
#include "screenshot.h"
#include "viewer_package.h"
#include "window_find.h"
#include "window_state.h"
#include "windows_bits.h"
#include "wine_version.h"

#include "base/unique_handle.h"
#include "res/resource.h"
#include "tests/runner/skip_reasons.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using uidriver::Timeout;

const CatalogueText kNotGuaranteed { "・以下のOS以外での動作を保証しておりません。",
    "-Performance is not guaranteed for other than the following operation systems." };
const CatalogueText kSupportedList { "\u3000Windows 7 SP1, 8.1, 10", "  Windows 7 SP1, 8.1, 10" };
const CatalogueText kCannotStart1 { "・以下の動作制限を超えているため起動できません。", "**" };
const CatalogueText kCannotStart2 { "\u300064ビット版のOSで動作させてください。", "" };
const CatalogueText kOver200Million { "\u3000\u3000- 本データの点群数が2億点以上", "**" };
const CatalogueText kOS64 { " (64ビット) ", " (64 bit) " };
const CatalogueText kOS32 { " (32ビット) ", " (32 bit) " };

const char* const kHardLimitProfile = "[PCTree]\r\nAllCount=200000001\r\n";

// The Windows version Wine reports to OFViewOpen.exe, for as long as the object lives. Every launcher
// bench resets it before a run as well, so a test killed on its time-out leaves it behind for no other.
class WindowsVersion {
public:
    explicit WindowsVersion(const char* version)
    {
        EXPECT_TRUE(uidriver::SetWineVersionFor(kLauncherName, version));
    }
    ~WindowsVersion() { uidriver::ResetWineVersionFor(kLauncherName); }
    WindowsVersion(const WindowsVersion&) = delete;
    WindowsVersion& operator=(const WindowsVersion&) = delete;

private:
    static constexpr const char* kLauncherName = "OFViewOpen.exe";
};

// The check dialog's own texts: a Japanese user interface gets the Japanese layout, a US or British one
// the English layout.
const CatalogueText kCheckCaption { "ORBIS-FIELDビューアー 動作環境の確認",
    "Confirm operating environment of the Orbis Field Processor" };
const CatalogueText kCheckStart { "起動", "Start" };
const CatalogueText kCheckClose { "終了", "Close" };

// A British user interface's screenshots are told apart from the US ones by their name.
std::string ScreenshotPath(const std::string& name)
{
    const bool british = ::GetUserDefaultUILanguage() == MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK);
    return std::string(SCREENSHOT_DIR) + "/" + name + "-" + (british ? "en-gb" : LanguageTag()) + ".png";
}

// The dialog's five rows in order; row 0 (OS) and row 4 (OpenGL version) are the ones the cases vary.
void ExpectFiveRows(
    const CheckDialogReport& report, const std::string& osName, LPARAM osMark, LPARAM versionMark)
{
    ASSERT_EQ(report.rows.size(), 5u);
    EXPECT_EQ(report.rows[0][0], "OS");
    EXPECT_EQ(report.rows[0][1], osName + (uidriver::WindowsIs32Bit() ? kOS32 : kOS64).Expected());
    EXPECT_EQ(report.marks, (std::vector<LPARAM> { osMark, 0, 0, 0, versionMark }));
}

bool ViewerStarted(const ViewerPackageBench& bench) { return bench.ViewerReport().has_value(); }

// Closes the viewer the run started and waits for the launcher to end.
void FinishRun(const ViewerPackageBench& bench, const uidriver::Process& launcher)
{
    ASSERT_TRUE(uidriver::PollUntil([&] { return ViewerStarted(bench); }, kRunTimeout)) << "no viewer";
    EXPECT_TRUE(bench.ViewerSawThePackageWhole());
    const HWND viewer = uidriver::WaitForWindow({ "OFViewTestViewer", "ORBIS-FIELDView" }, kRunTimeout);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after the viewer";
    EXPECT_TRUE(bench.TemporaryContents().empty());
}

TEST(EnvironmentCheck, Windows8WarnsAndStartGoesOn)
{
    ViewerPackageBench bench(ViewerPackageOptions {});
    const WindowsVersion windows8("win8");
    const auto launcher = bench.Start();
    const HWND dialog = WaitForCheckDialog(launcher.Id());
    ASSERT_NE(dialog, nullptr) << "no check dialog";
    const CheckDialogReport report = ReadCheckDialog(dialog);
    ExpectFiveRows(report, "Micrsoft Windows 8", kRowWarning, 0);
    EXPECT_EQ(report.lines, Expected({ &kNotGuaranteed, &kSupportedList }));
    EXPECT_TRUE(report.startVisible);
    for (const HWND shown : uidriver::FindWindows({ "#32770", "", launcher.Id() }))
        EXPECT_EQ(uidriver::Child(shown, kProgressBarId), nullptr)
            << "the progress dialog shows before Start";
    EXPECT_EQ(uidriver::Text(dialog), kCheckCaption.Expected());
    EXPECT_EQ(uidriver::Text(uidriver::Child(dialog, IDOK)), kCheckStart.Expected());
    EXPECT_EQ(uidriver::Text(uidriver::Child(dialog, IDCANCEL)), kCheckClose.Expected());
    // The logo below the report belongs to the Japanese layout only.
    const HWND logo = uidriver::ChildByClass(dialog, "Static");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(uidriver::IsVisible(logo), JapaneseUi());
    uidriver::SaveScreenshot(ScreenshotPath("check-windows8"), dialog);

    EXPECT_TRUE(uidriver::Click(uidriver::Child(dialog, IDOK)));
    FinishRun(bench, launcher);
}

// The package is extracted while the dialog waits for the user; Close deletes what was extracted, as
// Cancel does, and leaves the failure log alone.
TEST(EnvironmentCheck, Windows8CloseEndsTheRunAndLeavesNothing)
{
    PlantFailureLog();
    ViewerPackageBench bench(ViewerPackageOptions {});
    const WindowsVersion windows8("win8");
    const auto launcher = bench.Start();
    const HWND dialog = WaitForCheckDialog(launcher.Id());
    ASSERT_NE(dialog, nullptr) << "no check dialog";
    EXPECT_TRUE(uidriver::PollUntil(
        [&] { return NotExtracted(bench.ViewerFolder(), bench.ExtractionFolder()).empty(); }, kRunTimeout))
        << "the package is not extracted behind the dialog";
    EXPECT_TRUE(uidriver::Click(uidriver::Child(dialog, IDCANCEL)));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after Close";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_FALSE(ViewerStarted(bench));
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "the run's folder is removed on every way out";
    EXPECT_TRUE(PlantedFailureLogKept()) << "the run the user ended changed the failure log";
}

// A package large enough that its extraction is still under way when the user closes the check dialog.
constexpr int kLargePackageFiles = 20000;
// The launcher's hidden window that hears the session's end, on the thread that shows the check dialog.
constexpr char kSessionEndClass[] = "OFViewOpen_SessionEnd";

// Close while the extraction behind the dialog is under way stops it: the entries not yet begun are never
// written. The dialog's thread is held from the moment it waits for the extraction to stop (it answers
// messages again once Close was taken) until the extraction's thread has ended, so that what was written
// can be counted before the clean-up deletes it.
TEST(EnvironmentCheck, Windows8CloseStopsTheExtractionUnderWay)
{
    PlantFailureLog();
    ViewerPackageBench bench(
        ViewerPackageBench::CopyOf { SharedViewerPackage("check-close-large", { 0, kLargePackageFiles }) });
    const WindowsVersion windows8("win8");
    const auto launcher = bench.Start();
    const HWND dialog = WaitForCheckDialog(launcher.Id());
    ASSERT_NE(dialog, nullptr) << "no check dialog";
    const fw::UniqueKernelHandle extraction = uidriver::PollUntil(
        [&] { return uidriver::OpenNamedThread(launcher.Id(), L"OFViewOpen extraction"); }, kRunTimeout);
    ASSERT_TRUE(extraction) << "no extraction behind the dialog";
    // Far from its end: the extraction cannot get there before Close is taken.
    const std::size_t before = uidriver::ListTree(bench.ExtractionFolder()).size();
    ASSERT_LT(before, static_cast<std::size_t>(kLargePackageFiles / 2)) << "the extraction went too fast";

    EXPECT_TRUE(uidriver::Click(uidriver::Child(dialog, IDCANCEL)));
    ASSERT_TRUE(uidriver::PollUntil([&] { return !::IsWindow(dialog); })) << "Close was not taken";
    const HWND watch = uidriver::WaitForWindow({ kSessionEndClass, "", launcher.Id(), false });
    ASSERT_NE(watch, nullptr) << "the launcher has no window on the dialog's thread";
    DWORD_PTR answer = 0;
    ASSERT_NE(::SendMessageTimeoutA(watch, WM_NULL, 0, 0, SMTO_NORMAL,
                  static_cast<UINT>(uidriver::Scaled(kRunTimeout).count()), &answer),
        0)
        << "the dialog's thread did not answer after Close";
    {
        const uidriver::HeldThreads waiting(
            launcher.Id(), uidriver::HeldThreads::Only { ::GetWindowThreadProcessId(watch, nullptr) });
        ASSERT_EQ(waiting.Count(), 1u);
        ASSERT_EQ(::WaitForSingleObject(
                      extraction.Get(), static_cast<DWORD>(uidriver::Scaled(kRunTimeout).count())),
            WAIT_OBJECT_0)
            << "the extraction did not end after Close";
        const std::size_t after = uidriver::ListTree(bench.ExtractionFolder()).size();
        EXPECT_LT(after, static_cast<std::size_t>(kLargePackageFiles))
            << "the extraction went on after Close, from " << before << " to " << after << " entries";
    }
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after Close";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_FALSE(ViewerStarted(bench));
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "the run's folder is removed on every way out";
    EXPECT_TRUE(PlantedFailureLogKept()) << "the run the user ended changed the failure log";
}

// A package that fails while the dialog waits: the user who closes the dialog never hears of it; the one
// who presses Start is told once the check has passed, and never gets the viewer.
TEST(EnvironmentCheck, AFailedExtractionIsToldOnlyAfterStart)
{
    ViewerPackageOptions foreign;
    foreign.password = "not-the-launchers-password";
    ViewerPackageBench bench(foreign);
    const WindowsVersion windows8("win8");
    for (const int button : { IDCANCEL, IDOK }) {
        SCOPED_TRACE(button == IDOK ? "Start" : "Close");
        PlantFailureLog();
        const auto launcher = bench.Start();
        const HWND dialog = WaitForCheckDialog(launcher.Id());
        ASSERT_NE(dialog, nullptr) << "no check dialog";
        // The viewer's entries fail at once; the extraction stops with the first of them.
        EXPECT_FALSE(uidriver::WaitForMessageBox(launcher.Id(), Timeout { 1000 }))
            << "a message came before the check's verdict";
        EXPECT_TRUE(uidriver::Click(uidriver::Child(dialog, button)));
        if (button == IDOK) {
            const HWND box = uidriver::WaitForMessageBox(launcher.Id(), kRunTimeout);
            ASSERT_NE(box, nullptr) << "no message after Start";
            EXPECT_EQ(uidriver::ReadMessageBox(box).text, kExtractionFailed.Expected());
            EXPECT_TRUE(uidriver::Click(::GetDlgItem(box, IDOK)));
        }
        // A message would keep the launcher from ending.
        ASSERT_TRUE(launcher.Wait(kRunTimeout))
            << "the launcher did not end"
            << (uidriver::WaitForMessageBox(launcher.Id(), Timeout { 0 }) ? ": it shows a message" : "");
        EXPECT_FALSE(ViewerStarted(bench));
        EXPECT_TRUE(bench.TemporaryContents().empty());
        EXPECT_EQ(PlantedFailureLogKept(), button == IDCANCEL) << "the failure log";
    }
}

// A check that blocks the start: the dialog offers Close alone, which ends the run without a viewer.
struct BlockingCase {
    // Also the screenshot's name.
    const char* name;
    // Wine's name of the Windows version; nullptr: the prefix's own Windows 7 SP1.
    const char* windowsVersion;
    // Runs only with MESA_GL_VERSION_OVERRIDE=2.1 (envcheck_e2e_test.opengl21): Mesa reads it from the
    // environment the whole test starts in.
    bool openGL21;
    std::string profile;
    std::vector<std::string> args;
    std::string osName;
    LPARAM osMark;
    LPARAM versionMark;
    // How the OpenGL row's version begins.
    std::string openGLVersion;
    std::vector<const CatalogueText*> lines;
    // The case's Windows: 32-bit (the i686 suite's own prefix) or 64-bit.
    bool on32BitWindows = false;
};

const BlockingCase kBlockingCases[] = {
    { "opengl21", nullptr, true, ViewerPackageOptions {}.profile, {}, "Micrsoft Windows 7 ServicePack 1", 0,
        kRowError, "2.1 ", { &kGLInsufficient, &kGLAdapter, &kGLDriver } },
    // The data limits are not checked on a server.
    { "server", "win2008", false, kHardLimitProfile, { "-win32" },
        "Micrsoft Windows Server 2008 ServicePack 2", kRowError, 0, "4.5 ",
        { &kNotGuaranteed, &kSupportedList } },
    { "data-limits", nullptr, false, kHardLimitProfile, { "-win32" }, "Micrsoft Windows 7 ServicePack 1", 0,
        0, "4.5 ", { &kCannotStart1, &kCannotStart2, &kOver200Million } },
    // 32-bit Windows runs the 32-bit viewer unasked.
    { "data-limits-32-bit-windows", nullptr, false, kHardLimitProfile, {}, "Micrsoft Windows 7 ServicePack 1",
        0, 0, "4.5 ", { &kCannotStart1, &kCannotStart2, &kOver200Million }, true },
};

class BlockedStart : public testing::TestWithParam<BlockingCase> { };

TEST_P(BlockedStart, OffersOnlyCloseAndStartsNoViewer)
{
    const BlockingCase& c = GetParam();
    const char* override = std::getenv("MESA_GL_VERSION_OVERRIDE");
    if (c.openGL21 != (override && std::string(override) == "2.1"))
        GTEST_SKIP() << kNotInThisRun << (c.openGL21 ? "needs" : "runs without")
                     << " MESA_GL_VERSION_OVERRIDE=2.1";
    if (c.on32BitWindows != uidriver::WindowsIs32Bit())
        GTEST_SKIP() << kNotInThisRun << "a case for " << (c.on32BitWindows ? "32" : "64") << "-bit Windows";
    ViewerPackageBench bench({ 0, 0, c.profile });
    std::optional<WindowsVersion> setting;
    if (c.windowsVersion)
        setting.emplace(c.windowsVersion);
    const auto launcher = bench.Start(c.args);
    const HWND dialog = WaitForCheckDialog(launcher.Id());
    ASSERT_NE(dialog, nullptr) << "no check dialog";
    const CheckDialogReport report = ReadCheckDialog(dialog);
    ExpectFiveRows(report, c.osName, c.osMark, c.versionMark);
    ASSERT_EQ(report.rows.size(), 5u);
    EXPECT_EQ(report.rows[4][1].substr(0, c.openGLVersion.size()), c.openGLVersion);
    EXPECT_EQ(report.lines, Expected(c.lines));
    EXPECT_FALSE(report.startVisible);
    uidriver::SaveScreenshot(ScreenshotPath(std::string("check-") + c.name), dialog);

    EXPECT_TRUE(uidriver::Click(uidriver::Child(dialog, IDCANCEL)));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after Close";
    EXPECT_FALSE(ViewerStarted(bench));
    EXPECT_TRUE(bench.TemporaryContents().empty());
}

INSTANTIATE_TEST_SUITE_P(Checks, BlockedStart, testing::ValuesIn(kBlockingCases),
    [](const testing::TestParamInfo<BlockingCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(EnvironmentCheck, SupportedSystemsPassWithoutADialog)
{
    // Windows 10, and the prefix's own Windows 7 SP1.
    for (const char* version : { "win10", static_cast<const char*>(nullptr) }) {
        ViewerPackageBench bench(ViewerPackageOptions {});
        std::optional<WindowsVersion> setting;
        if (version)
            setting.emplace(version);
        // Nothing here presses Start: had the check dialog come up, the viewer would not have started.
        FinishRun(bench, bench.Start());
    }
}

} // namespace
