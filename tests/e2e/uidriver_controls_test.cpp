// The bench on richer windows: the UI driver reads another process's list box and list view, sees which
// window is in front, closes a window by its system menu, and picks a folder in the shell's chooser.
#include "disk.h"
#include "folder_chooser.h"
#include "list_box.h"
#include "list_view.h"
#include "messages.h"
#include "process.h"
#include "screenshot.h"
#include "text_encoding.h"
#include "tree_view.h"
#include "window_find.h"
#include "window_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Japanese only where the run's code page holds it.
std::string Localised(const char* japaneseUtf8, const char* english)
{
    return uidriver::AnsiFromUtf8(japaneseUtf8).value_or(english);
}

// The fixture gets its rows on the command line and shows them in two controls: the list box is
// expected to hold the first column only, the list view both.
TEST(BenchControls, ListsAreReadAcrossProcesses)
{
    const std::vector<std::vector<std::string>> rows = {
        { "OS", "Windows 7 (64 bit)" },
        { Localised("表示", "Display"), Localised("ソフト能力", "OpenGL 4.5") },
        // Trail bytes '|' (ポ, 83 7C) and '@' (ァ, 83 40).
        { Localised("ポァ", "Pa"), Localised("ポ|ァ", "P|a") },
        { "Empty value", "" },
    };
    // One argument per row, name and value joined by a tab; the row with the empty value therefore
    // ends in its tab.
    std::vector<std::string> args;
    for (const auto& row : rows)
        args.push_back(row[0] + '\t' + row[1]);
    auto fixture = uidriver::Process::Start(FIXTURE_LISTS_EXE, args);
    const HWND window = uidriver::WaitForWindow({ "OFViewBenchLists", "Lists", fixture.Id() });
    ASSERT_NE(window, nullptr);

    const HWND listBox = uidriver::ChildByClass(window, "ListBox");
    const HWND listView = uidriver::ChildByClass(window, "SysListView32");
    ASSERT_NE(listBox, nullptr);
    ASSERT_NE(listView, nullptr);
    EXPECT_EQ(uidriver::ListBoxLines(listBox),
        (std::vector<std::string> { rows[0][0], rows[1][0], rows[2][0], rows[3][0] }));
    EXPECT_EQ(uidriver::ListViewColumns(listView), (std::vector<std::string> { "Name", "Value" }));
    EXPECT_EQ(uidriver::ListViewRows(listView), rows);
    // Polled, since a window can be found before it has come to the front.
    EXPECT_TRUE(uidriver::PollUntil([&] { return uidriver::IsForeground(listView); }))
        << "the window in front is '" << uidriver::Text(uidriver::Foreground()) << "'";
    uidriver::SaveScreenshot(uidriver::ScreenshotFile(SCREENSHOT_DIR, "uidriver-lists"), window);

    // The fixture has to end by itself here, so the exit code 0 below stands for an ordinary
    // close, not a kill.
    ASSERT_TRUE(uidriver::SysCommand(window, SC_CLOSE));
    ASSERT_TRUE(fixture.Wait());
    EXPECT_EQ(fixture.ExitCode(), 0u);
}

// The fixture starts the chooser at one folder and writes the chosen path to the result file.
// Since initial and wanted differ, the start folder left selected would fail the test.
TEST(BenchControls, FolderChooserTakesTheFolderTheTestSelects)
{
    uidriver::ScratchFolder scratch("chooser");
    const std::string initial = scratch / "initial";
    // In code page 932 each of these three characters ends in byte 5C, the backslash (表 is 95 5C),
    // so code that splits paths byte by byte would cut the name apart.
    const std::string wanted = scratch / Localised("表ソ能", "wanted");
    uidriver::MakeFolders(initial);
    uidriver::MakeFolders(wanted);
    const std::string result = scratch / "result.txt";

    auto fixture = uidriver::Process::Start(FIXTURE_FOLDER_CHOOSER_EXE, { result, initial });
    const HWND chooser = uidriver::WaitForFolderChooser(fixture.Id());
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(uidriver::SelectFolder(chooser, wanted));
    // A tree item shows only its own folder's name, hence the comparison with the last part of the
    // path. It is made before OK, while the chooser still exists.
    EXPECT_EQ(uidriver::TreeViewSelection(uidriver::ChildByClass(chooser, "SysTreeView32")),
        uidriver::FileName(wanted));
    uidriver::SaveScreenshot(uidriver::ScreenshotFile(SCREENSHOT_DIR, "uidriver-folder-chooser"), chooser);
    ASSERT_TRUE(uidriver::Click(uidriver::Child(chooser, IDOK)));

    ASSERT_TRUE(fixture.Wait());
    EXPECT_EQ(fixture.ExitCode(), 0u);
    EXPECT_EQ(uidriver::ReadWholeFile(result), wanted);
}

std::string SystemProgram(const char* name)
{
    char folder[MAX_PATH];
    // The returned length leaves out the terminating null, so it is exactly the number of
    // characters to keep.
    const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder, length) + '\\' + name;
}

TEST(BenchControls, ProcessGetsItsFolderAndEnvironment)
{
    uidriver::ScratchFolder scratch;
    uidriver::StartOptions options;
    options.exe = SystemProgram("cmd.exe");
    // No space stands before the > because echo would write it to the file too. The relative name
    // seen.txt puts the file in the working folder, so finding it in the scratch folder proves
    // that option, and 7 is a code that cmd would not return by chance.
    options.args = { "/c", "echo %OFVIEW_BENCH_VALUE%> seen.txt& exit 7" };
    options.workingFolder = scratch.Path();
    options.environment = { { "OFVIEW_BENCH_VALUE", "value with spaces" } };
    auto cmd = uidriver::Process::Start(options);
    ASSERT_TRUE(cmd.Wait());
    EXPECT_EQ(cmd.ExitCode(), 7u);
    // echo ends its line with CR LF.
    EXPECT_EQ(uidriver::ReadWholeFile(scratch / "seen.txt"), "value with spaces\r\n");
}

TEST(BenchControls, KillEndsWhatTheProcessStarted)
{
    // The pause keeps cmd alive once the fixture is started, whether or not cmd waits for it, so
    // there is still a parent to kill.
    auto cmd = uidriver::Process::Start(
        SystemProgram("cmd.exe"), { "/c", uidriver::QuoteCommandLine(FIXTURE_LISTS_EXE, {}) + " & pause" });
    // The query names no process, because the window belongs to cmd's child, whose id the test
    // does not have.
    const HWND lists = uidriver::WaitForWindow({ "OFViewBenchLists", "Lists" });
    ASSERT_NE(lists, nullptr);
    // Without this the test could pass by ending a single process: the window must belong to
    // another one than Kill is called on.
    ASSERT_NE(uidriver::OwningProcess(lists), cmd.Id());
    cmd.Kill();
    EXPECT_TRUE(uidriver::WaitForNoWindow({ "OFViewBenchLists", "Lists" }));
}

TEST(BenchControls, ScratchFolderListsItsTreeAndIsRemoved)
{
    // Declared outside the block, since the path is still needed after the ScratchFolder's
    // destructor has run at the block's end.
    std::string path;
    {
        uidriver::ScratchFolder scratch;
        path = scratch.Path();
        uidriver::MakeFolders(scratch / "a\\b");
        uidriver::WriteWholeFile(scratch / "a\\b\\f.txt", "bytes");
        uidriver::CopyFileTo(scratch / "a\\b\\f.txt", scratch / "g.txt");
        // Folders are listed with a trailing backslash and files without, each folder before what
        // it holds; the one MakeFolders call made both levels.
        EXPECT_EQ(
            uidriver::ListTree(path), (std::vector<std::string> { "a\\", "a\\b\\", "a\\b\\f.txt", "g.txt" }));
        EXPECT_EQ(uidriver::ReadWholeFile(scratch / "g.txt"), "bytes");
    }
    EXPECT_FALSE(uidriver::FolderExists(path));
}

} // namespace
