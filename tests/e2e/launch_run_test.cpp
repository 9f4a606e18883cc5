// The whole run of the real launcher beside a real package of the test viewer: extraction behind the
// progress dialog, the viewer started and handed the foreground, the wait for its end and the clean-up;
// Cancel, a package without entries, a viewer that cannot start, the windows answering while the viewer
// runs, and the About box.
#include "catalogue_text.h"
#include "tests/runner/skip_reasons.h"
#include "disk.h"
#include "failure_log_file.h"
#include "held_cancel.h"
#include "launcher_dialog.h"
#include "message_box.h"
#include "messages.h"
#include "poll.h"
#include "process.h"
#include "screenshot.h"
#include "viewer_package.h"
#include "window_find.h"
#include "window_answers.h"
#include "window_state.h"
#include "windows_bits.h"

#include "tests/support/folder_access.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using uidriver::Timeout;

// Enough entries that the extraction is still under way while the test acts on the dialog.
constexpr int kLargePackageFiles = 12000;
const CatalogueText kAboutTitle { "バージョン情報 OFViewOpen", "Version Information OFViewOpen" };

// Made once for the tests that need the extraction to last.
std::string LargePackage() { return SharedViewerPackage("large", { 0, kLargePackageFiles }); }

std::string ScreenshotPath(const std::string& name)
{
    return std::string(SCREENSHOT_DIR) + "/" + name + "-" + LanguageTag() + ".png";
}

// The launcher's dialogs: the progress dialog is the one with the progress bar.
HWND FindLauncherDialog(DWORD launcher, bool progress, bool visibleOnly = true)
{
    for (const HWND dialog : uidriver::FindWindows({ "#32770", "", launcher, visibleOnly }))
        if ((uidriver::Child(dialog, kProgressBarId) != nullptr) == progress)
            return dialog;
    return nullptr;
}

HWND WaitForProgressDialog(DWORD launcher)
{
    return uidriver::PollUntil([&] { return FindLauncherDialog(launcher, true); }, kRunTimeout);
}

std::string ReportValue(const ViewerPackageBench& bench, const std::string& key)
{
    const auto report = bench.ViewerReport();
    if (!report)
        return {};
    const auto value = report->find(key);
    return value == report->end() ? std::string() : value->second;
}

struct RunCase {
    const char* name;
    std::vector<std::string> args;
    long viewerDelayMs;
    // Folder of the viewer that runs, below the extraction folder.
    const char* viewerFolder;
    // The case's Windows: 32-bit (the i686 suite's own prefix) or 64-bit.
    bool on32BitWindows = false;
};

const RunCase kRuns[] = {
    { "viewer_from_extraction_folder", {}, 0, "" },
    { "win32_viewer_with_switch", { "-win32" }, 0, "\\Win32" },
    { "viewer_window_after_3_seconds", {}, 3000, "" },
    { "viewer_ending_without_window", {}, -1, "" },
    { "win32_viewer_on_32_bit_windows", {}, 0, "\\Win32", true },
};

class FullRun : public testing::TestWithParam<RunCase> { };

TEST_P(FullRun, StartsTheViewerWaitsForItAndCleansUp)
{
    const RunCase& c = GetParam();
    if (c.on32BitWindows != uidriver::WindowsIs32Bit())
        GTEST_SKIP() << kNotInThisRun << "a case for " << (c.on32BitWindows ? "32" : "64") << "-bit Windows";
    ViewerPackageBench bench({ c.viewerDelayMs, 0 });
    const auto launcher = bench.Start(c.args);

    ASSERT_TRUE(uidriver::PollUntil([&] { return bench.ViewerReport().has_value(); }, kRunTimeout))
        << "the viewer was not started";
    const std::string viewerPath = bench.ExtractionFolder() + c.viewerFolder + "\\ORBIS-FIELDView.exe";
    EXPECT_EQ(ReportValue(bench, "path"), viewerPath);
    EXPECT_EQ(ReportValue(bench, "commandline"), "\"" + viewerPath + "\"");
    EXPECT_EQ(ReportValue(bench, "folder"), bench.WorkingFolder());
    EXPECT_TRUE(bench.ViewerSawThePackageWhole());

    if (c.viewerDelayMs >= 0) {
        EXPECT_FALSE(launcher.ExitCode()) << "the launcher ended before the viewer showed a window";
        EXPECT_TRUE(uidriver::PollUntil([&] { return ReportValue(bench, "foreground") == "1"; }, kRunTimeout))
            << "the viewer's window never had the foreground";
        const HWND viewerWindow = uidriver::WaitForWindow({ "OFViewTestViewer", "ORBIS-FIELDView" });
        ASSERT_NE(viewerWindow, nullptr);
        EXPECT_FALSE(launcher.Wait(Timeout { 500 })) << "the launcher ended while the viewer runs";
        const HWND progress = FindLauncherDialog(launcher.Id(), true, false);
        EXPECT_NE(progress, nullptr);
        EXPECT_FALSE(uidriver::IsVisible(progress)) << "the progress dialog stays up beside the viewer";
        EXPECT_TRUE(uidriver::FolderExists(bench.ExtractionFolder()));
        EXPECT_EQ(WhyNotPrivate(bench.ExtractionFolder().c_str()), "");
        EXPECT_TRUE(uidriver::Post(viewerWindow, WM_CLOSE));
    }
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after the viewer";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_EQ(ReportValue(bench, "window"), c.viewerDelayMs >= 0 ? "1" : "0");
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "the extraction folder stayed";
}

INSTANTIATE_TEST_SUITE_P(Cases, FullRun, testing::ValuesIn(kRuns),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// Folders named in a script the run's code page lacks, which the launcher reaches by their short names,
// and folders whose names end in a character with the trail byte 0x5C.
struct FolderNameCase {
    const char* name;
    UINT codePage;
    BenchFolderNames folders;
};

const FolderNameCase kFolderNames[] = {
    { "launcher_in_japanese_folder", 1252, { "点群データ", "temp" } },
    { "japanese_temporary_folder", 1252, { "launcher", "データ" } },
    { "launcher_in_accented_folder", 932, { "Müller", "temp" } },
    { "accented_temporary_folder", 932, { "launcher", "Ærø" } },
    { "launcher_in_folder_ending_in_5C", 932, { "表", "temp" } },
    { "temporary_folder_ending_in_5C", 932, { "launcher", "ソ" } },
};

class FolderNames : public testing::TestWithParam<FolderNameCase> { };

TEST_P(FolderNames, TheViewerRunsFromAWholeTreeThatGoesAfterwards)
{
    const FolderNameCase& c = GetParam();
    if (::GetACP() != c.codePage)
        GTEST_SKIP() << kNotInThisRun << "a name code page " << c.codePage << " cannot spell";
    ViewerPackageBench bench({ 0, 0 }, c.folders);
    const auto launcher = bench.Start();

    ASSERT_TRUE(uidriver::PollUntil([&] { return bench.ViewerReport().has_value(); }, kRunTimeout))
        << "the viewer was not started";
    // Wine names a program by its long path, which the code page cannot spell.
    const std::string viewer = uidriver::LongPathUtf8(bench.ExtractionFolder() + "\\ORBIS-FIELDView.exe");
    ASSERT_FALSE(viewer.empty()) << "no viewer in the extraction folder";
    EXPECT_EQ(ReportValue(bench, "longpath"), viewer);
    const HWND viewerWindow = uidriver::WaitForWindow({ "OFViewTestViewer", "ORBIS-FIELDView" }, kRunTimeout);
    ASSERT_NE(viewerWindow, nullptr);
    EXPECT_EQ(NotExtracted(bench.ViewerFolder(), bench.ExtractionFolder()), std::vector<std::string> {});
    EXPECT_TRUE(uidriver::Post(viewerWindow, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after the viewer";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "the extraction folder stayed";
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderNames, testing::ValuesIn(kFolderNames),
    [](const testing::TestParamInfo<FolderNameCase>& info) { return std::string(info.param.name); });

TEST(LaunchRun, CancelSkipsTheViewerAndDeletesTheFolder)
{
    PlantFailureLog();
    ViewerPackageBench bench(ViewerPackageBench::CopyOf { LargePackage() });
    const auto launcher = bench.Start();
    const HWND dialog = WaitForProgressDialog(launcher.Id());
    ASSERT_NE(dialog, nullptr) << "no progress dialog";
    const HWND bar = uidriver::Child(dialog, kProgressBarId);
    // Midway: a Cancel pressed once every entry is in would come after the viewer's start.
    const auto midway = [&] {
        const LRESULT position = uidriver::Send(bar, PBM_GETPOS);
        return position > 0 && position < uidriver::Send(bar, PBM_GETRANGE, FALSE);
    };
    bool folderMade = false;
    ASSERT_TRUE(CancelWhereTheBarIs(launcher.Id(), dialog, midway, [&] {
        uidriver::SaveScreenshot(ScreenshotPath("progress"), dialog);
        folderMade = uidriver::FolderExists(bench.ExtractionFolder());
    })) << "Cancel was not taken midway";
    EXPECT_TRUE(folderMade);
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after Cancel";
    EXPECT_FALSE(bench.ViewerReport()) << "the viewer was started after Cancel";
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "the extraction folder stayed";
    EXPECT_TRUE(PlantedFailureLogKept()) << "the run the user ended changed the failure log";
}

TEST(LaunchRun, APackageWithoutEntriesFailsAfterTheProgressDialogShowed)
{
    ViewerPackageBench bench(ViewerPackageBench::EmptyArchive {});
    const auto launcher = bench.Start();
    const HWND box = uidriver::WaitForMessageBox(launcher.Id(), kRunTimeout);
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_NE(FindLauncherDialog(launcher.Id(), true), nullptr) << "the progress dialog was not shown";
    EXPECT_EQ(uidriver::ReadMessageBox(box).text, kExtractionFailed.Expected());
    EXPECT_TRUE(uidriver::Click(::GetDlgItem(box, IDOK)));
    ASSERT_TRUE(launcher.Wait()) << "the launcher did not end after OK";
    EXPECT_FALSE(bench.ViewerReport());
    EXPECT_TRUE(bench.TemporaryContents().empty());
}

// A temporary folder longer than a path may be: GetTempPathA gives none. Beside a real package, an
// extraction that went elsewhere would start the viewer.
TEST(LaunchRun, WithoutATemporaryFolderSaysItCannotExtractAndExtractsNowhere)
{
    ViewerPackageBench bench(ViewerPackageOptions {});
    const auto before = uidriver::ListTree(bench.WorkingFolder());
    const auto launcher = bench.StartWithTemporaryFolder("C:\\" + std::string(300, 'x'));
    const HWND box = uidriver::WaitForMessageBox(launcher.Id(), kRunTimeout);
    ASSERT_NE(box, nullptr) << "no message box";
    const auto content = uidriver::ReadMessageBox(box);
    uidriver::SaveScreenshot(ScreenshotPath("launch-no-temporary-folder"), box);
    EXPECT_EQ(content.text, kExtractionFailed.Expected());
    EXPECT_EQ(content.title, "OFViewOpen");
    EXPECT_STREQ(uidriver::IconName(content.icon), uidriver::IconName(uidriver::MessageBoxIcon::Warning));
    EXPECT_TRUE(uidriver::Click(::GetDlgItem(box, IDOK)));
    ASSERT_TRUE(launcher.Wait()) << "the launcher did not end after OK";
    EXPECT_FALSE(bench.ViewerReport()) << "the viewer was started: the package was extracted elsewhere";
    EXPECT_EQ(uidriver::ListTree(bench.WorkingFolder()), before);
    EXPECT_TRUE(bench.TemporaryContents().empty());
    // The reason is the call's own (a path longer than its buffer, or one the system refuses), never a
    // code read after other calls.
    ExpectLogged({ { "find the temporary folder" }, "", "Win32 " });
    const auto log = ReadFailureLog();
    ASSERT_TRUE(log);
    EXPECT_NE(log->at("error").rfind("Win32 0 ", 0), 0u) << "the log names no reason";
}

// The system's text for an error, as the launcher shows it: on one line, in the run's code page.
std::string SystemErrorLine(DWORD error)
{
    char* text = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string line(text ? text : "", length);
    ::LocalFree(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    return line;
}

const CatalogueText kViewerNotStarted {
    "ビューアーの起動に失敗しました。\n%s原因は以下のファイルに記録されています。\n%s",
    "Failed to start the viewer.\n%sThe reason is recorded in the following file.\n%s",
};

// The system's texts name the program as "%1".
std::string ViewerNotStartedText(DWORD error)
{
    std::string reason = SystemErrorLine(error) + "\n";
    if (const std::size_t insert = reason.find("%1"); insert != std::string::npos)
        reason.replace(insert, 2, "ORBIS-FIELDView.exe");
    const std::string format = kViewerNotStarted.Expected();
    std::vector<char> text(format.size() + reason.size() + FailureLogPath().size() + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), reason.c_str(), FailureLogPath().c_str());
    return text.data();
}

// A package whose viewer is no program (what a scanner leaves of a quarantined one) or is missing.
struct StartFailureCase {
    const char* name;
    ViewerFile viewerFile;
    DWORD error;
};

const StartFailureCase kStartFailures[] = {
    { "viewer_not_a_program", ViewerFile::NotAProgram, ERROR_BAD_EXE_FORMAT },
    { "viewer_missing", ViewerFile::Missing, ERROR_FILE_NOT_FOUND },
};

class ViewerNotStarted : public testing::TestWithParam<StartFailureCase> { };

TEST_P(ViewerNotStarted, TellsTheUserWhyAndWhereTheLogIsAndLeavesNothing)
{
    const StartFailureCase& c = GetParam();
    PlantFailureLog();
    ViewerPackageOptions options;
    options.viewerFile = c.viewerFile;
    ViewerPackageBench bench(options);
    const auto launcher = bench.Start();
    const HWND box = uidriver::WaitForMessageBox(launcher.Id(), kRunTimeout);
    ASSERT_NE(box, nullptr) << "no message: the failure passed for a success";
    const auto content = uidriver::ReadMessageBox(box);
    uidriver::SaveScreenshot(ScreenshotPath(std::string("launch-") + c.name), box);
    EXPECT_EQ(content.text, ViewerNotStartedText(c.error));
    EXPECT_EQ(content.title, "OFViewOpen");
    EXPECT_STREQ(uidriver::IconName(content.icon), uidriver::IconName(uidriver::MessageBoxIcon::Warning));
    ExpectLogged({ { "start the viewer" }, "ORBIS-FIELDView.exe", "Win32 " + std::to_string(c.error) + " " });
    EXPECT_TRUE(uidriver::Click(::GetDlgItem(box, IDOK)));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after OK";
    EXPECT_FALSE(bench.ViewerReport());
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "the extraction folder stayed";
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewerNotStarted, testing::ValuesIn(kStartFailures),
    [](const testing::TestParamInfo<StartFailureCase>& info) { return std::string(info.param.name); });

// A program that sends a message to every top-level window (a settings change, DDE, an installer) waits
// for each to answer: the launcher's hidden ones included, for as long as the viewer runs.
TEST(LaunchRun, EveryWindowOfTheLauncherAnswersWhileTheViewerRuns)
{
    ViewerPackageBench bench(ViewerPackageOptions {});
    const auto launcher = bench.Start();
    const HWND viewer = uidriver::WaitForWindow({ "OFViewTestViewer", "ORBIS-FIELDView" }, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer did not start";
    // Handed the foreground: the watch is over, the launcher waits for the viewer's end.
    ASSERT_TRUE(uidriver::PollUntil([&] { return ReportValue(bench, "foreground") == "1"; }, kRunTimeout));
    EXPECT_NE(ExpectEveryWindowAnswers(launcher.Id()), 0u) << "the launcher has no window to ask";
    EXPECT_FALSE(launcher.Wait(Timeout { 0 })) << "the launcher ended while the viewer runs";
    EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after the viewer";
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "the extraction folder stayed";
}

// The About item's command is 16; the system keeps the low four bits of a command for itself.
TEST(LaunchRun, SystemCommandsSixteenToThirtyOneOpenTheAboutBox)
{
    ViewerPackageBench bench(ViewerPackageBench::CopyOf { LargePackage() });
    const auto launcher = bench.Start();
    const HWND dialog = WaitForProgressDialog(launcher.Id());
    ASSERT_NE(dialog, nullptr) << "no progress dialog";

    for (const WPARAM command : { WPARAM { 16 }, WPARAM { 31 } }) {
        EXPECT_TRUE(uidriver::Post(dialog, WM_SYSCOMMAND, command, 0));
        const HWND about = uidriver::PollUntil([&] { return FindLauncherDialog(launcher.Id(), false); });
        ASSERT_NE(about, nullptr) << "command " << command << " opened no About box";
        const std::string title = uidriver::Text(about);
        EXPECT_EQ(title, kAboutTitle.Expected());
        if (command == 16)
            uidriver::SaveScreenshot(ScreenshotPath("about"), about);
        EXPECT_TRUE(uidriver::Click(uidriver::Child(about, IDOK)));
        EXPECT_TRUE(uidriver::PollUntil([&] { return !::IsWindow(about); })) << "the About box stayed";
    }
    // Sent, not posted: the answer comes only after the command was handled.
    uidriver::Send(dialog, WM_SYSCOMMAND, 32, 0);
    EXPECT_EQ(FindLauncherDialog(launcher.Id(), false), nullptr) << "command 32 opened a window";

    EXPECT_TRUE(uidriver::Click(uidriver::Child(dialog, kCancelButtonId)));
    EXPECT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after Cancel";
}

} // namespace
