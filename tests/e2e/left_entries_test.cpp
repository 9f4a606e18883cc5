// The run's folder is the launcher's own: whatever the viewer leaves in it goes with the run's clean-up,
// and whatever an ended run left goes with the next run. Read-only, hidden and system files, names no
// ANSI code page spells, paths past 260 characters: nothing of it stays.
#include "messages.h"
#include "failure_log_file.h"
#include "launcher_dialog.h"
#include "poll.h"
#include "process.h"
#include "viewer_package.h"
#include "window_find.h"

#include "disk.h"
#include "base/long_path.h"
#include "base/mbcs.h"
#include "base/unique_handle.h"
#include "tests/support/left_entries.h"
#include "tests/support/unix_link.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const uidriver::WindowQuery kViewerWindow { "OFViewTestViewer", "ORBIS-FIELDView" };

std::string Listed(const std::vector<std::string>& entries)
{
    std::string text;
    for (const std::string& entry : entries)
        text += "\n  " + entry;
    return text;
}

// The next run deletes what an earlier one left, once nothing holds it: the user meets an empty
// temporary folder after it.
void ExpectTheNextRunLeavesNothing(const ViewerPackageBench& bench)
{
    const uidriver::Process next = bench.Start();
    const HWND nextViewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(nextViewer, nullptr) << "the next viewer did not start";
    EXPECT_TRUE(uidriver::Post(nextViewer, WM_CLOSE));
    ASSERT_TRUE(next.Wait(kRunTimeout)) << "the next launcher did not end after its viewer";
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "left:" << Listed(bench.TemporaryContents());
}

TEST(LeftEntries, WhatTheViewerLeftInItsFolderGoesWithTheRun)
{
    PlantFailureLog();
    const ViewerPackageBench bench(ViewerPackageOptions {});
    const uidriver::Process launcher = bench.Start();
    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer did not start";
    EXPECT_TRUE(bench.ViewerSawThePackageWhole());
    ASSERT_TRUE(PlantLeftEntries(fw::ExtendedLengthPath(bench.ExtractionFolder().c_str())))
        << "error " << ::GetLastError();

    EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after its viewer";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "left:" << Listed(bench.TemporaryContents());
    EXPECT_FALSE(ReadFailureLog()) << "the run that reached its viewer left a failure log";
}

TEST(LeftEntries, WhatAnEndedRunLeftGoesWithTheNextRun)
{
    const ViewerPackageBench bench(ViewerPackageOptions {});
    // A run that ended hard: its folder with its marker, closed, beside what its viewer left there.
    const std::string ended = bench.ExtractionFolder() + "-4";
    ASSERT_TRUE(::CreateDirectoryA(ended.c_str(), nullptr));
    const std::wstring endedPath = fw::ExtendedLengthPath(ended.c_str());
    ASSERT_TRUE(MakeWideFile(
        endedPath + L"\\" + std::wstring(std::begin(kRunMarkerName), std::end(kRunMarkerName) - 1),
        FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(PlantLeftEntries(endedPath)) << "error " << ::GetLastError();

    const uidriver::Process launcher = bench.Start();
    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer did not start";
    EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after its viewer";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "left:" << Listed(bench.TemporaryContents());
}

// What another program may hold in the run's folder while the clean-up runs: a folder, with full sharing
// (its removal is accepted, yet it stays), and a file named in Greek, without delete sharing (no code page
// of an English run spells its name). Either stays with the run's marker, the log names it as the file
// system does, and the next run deletes the folder once the hold is gone.
struct HeldEntryCase {
    const char* name;
    // Below the run's folder.
    const wchar_t* held;
    DWORD access;
    DWORD sharing;
    DWORD flags;
    const char* error;
};

const HeldEntryCase kHeldEntries[] = {
    { "folder held with full sharing", L"DataF", FILE_LIST_DIRECTORY,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_FLAG_BACKUP_SEMANTICS, "Win32 145" },
    { "file named in Greek, held without delete sharing", L"DataF\\\u03a9\u03bc\u03ad\u03b3\u03b1.txt",
        GENERIC_READ, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL, "Win32 32" },
};

TEST(LeftEntries, WhatAnotherProgramHoldsAtTheCleanUpIsNamedAndGoesWithTheNextRun)
{
    for (const HeldEntryCase& c : kHeldEntries) {
        SCOPED_TRACE(c.name);
        PlantFailureLog();
        const ViewerPackageBench bench(ViewerPackageOptions {});
        const uidriver::Process launcher = bench.Start();
        const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
        ASSERT_NE(viewer, nullptr) << "the viewer did not start";
        const std::wstring held = fw::ExtendedLengthPath(bench.ExtractionFolder().c_str()) + L"\\" + c.held;
        if (!(c.flags & FILE_FLAG_BACKUP_SEMANTICS)) {
            ASSERT_TRUE(MakeWideFile(held));
        }
        fw::UniqueFileHandle hold(
            ::CreateFileW(held.c_str(), c.access, c.sharing, nullptr, OPEN_EXISTING, c.flags, nullptr));
        ASSERT_TRUE(hold) << "error " << ::GetLastError();

        EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
        ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after its viewer";
        EXPECT_EQ(launcher.ExitCode(), 0u);
        const std::vector<std::string> left = bench.TemporaryContents();
        EXPECT_NE(std::find(left.begin(), left.end(), std::string("tempPath\\") + kRunMarkerName), left.end())
            << "the marker went with the held entry still there; left:" << Listed(left);
        ExpectLogged({ { "delete the extraction folder" },
            bench.ExtractionFolder() + "\\" + fw::Utf8FromWide(c.held), c.error });

        hold.Reset();
        ExpectTheNextRunLeavesNothing(bench);
    }
}

// The user's files a link may lead to: their bytes and attributes.
std::map<std::string, std::pair<std::optional<std::string>, DWORD>> UsersFiles(
    const std::vector<std::string>& files)
{
    std::map<std::string, std::pair<std::optional<std::string>, DWORD>> found;
    for (const std::string& file : files)
        found[file] = { uidriver::ReadWholeFile(file), ::GetFileAttributesA(file.c_str()) };
    return found;
}

// Links that appear in the run's folder while the viewer runs (a sync tool's, a script's) lead out of it.
// Under Wine, which opens a link as what it points at, only the proof by the opened handle keeps the
// clean-up from deleting or changing what they lead to. The links themselves cannot be removed there: they
// stay with the run's marker, the log names one, and the next run deletes the folder once they are gone.
TEST(LeftEntries, NothingALinkInTheRunsFolderLeadsToIsTouched)
{
    PlantFailureLog();
    const ViewerPackageBench bench(ViewerPackageOptions {});
    const std::string users = bench.WorkingFolder() + "\\users-files";
    uidriver::MakeFolders(users + "\\inner");
    const std::vector<std::string> files = { users + "\\read-only.txt", users + "\\writable.txt",
        users + "\\inner\\deeper.txt", users + "\\kept.txt" };
    for (const std::string& file : files)
        uidriver::WriteWholeFile(file, "the user's own: " + file);
    ASSERT_TRUE(::SetFileAttributesA(files[0].c_str(), FILE_ATTRIBUTE_READONLY));
    const auto before = UsersFiles(files);

    const uidriver::Process launcher = bench.Start();
    const HWND viewer = uidriver::WaitForWindow(kViewerWindow, kRunTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer did not start";
    const std::string run = bench.ExtractionFolder();
    const std::string temporary = run.substr(0, run.find_last_of('\\'));
    const std::vector<std::pair<std::string, std::string>> links = {
        { run + "\\link-read-only", files[0] },
        { run + "\\DataF\\link-writable", files[1] },
        { run + "\\link-folder", users },
        { run + "\\DataF\\link-temporary", temporary },
        // Of its target's own name: only the whole place tells the two apart.
        { run + "\\DataF\\kept.txt", files[3] },
    };
    for (const auto& [link, target] : links)
        ASSERT_TRUE(MakeUnixSymlink(target.c_str(), link.c_str())) << link;

    EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after its viewer";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_EQ(UsersFiles(files), before);
    EXPECT_TRUE(uidriver::FolderExists(users + "\\inner"));
    const std::vector<std::string> left = bench.TemporaryContents();
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()),
        (std::set<std::string> { "tempPath\\", "tempPath\\OFViewOpen.run", "tempPath\\link-read-only",
            "tempPath\\link-folder\\", "tempPath\\DataF\\", "tempPath\\DataF\\link-writable",
            "tempPath\\DataF\\link-temporary\\", "tempPath\\DataF\\kept.txt" }))
        << "left:" << Listed(left);
    ExpectLogged({ { "delete the extraction folder" }, std::nullopt, "Win32 681" });

    for (const auto& [link, target] : links)
        EXPECT_TRUE(RemoveUnixSymlink(link.c_str())) << link;
    ExpectTheNextRunLeavesNothing(bench);
    EXPECT_EQ(UsersFiles(files), before);
    ::SetFileAttributesA(files[0].c_str(), FILE_ATTRIBUTE_NORMAL);
}

} // namespace
