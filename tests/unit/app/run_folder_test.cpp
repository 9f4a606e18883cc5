// A run's extraction folder deleted with its marker last: a file another program holds keeps the marker
// (and so the folder's claim to be reclaimed) until the hold is gone.
#include "app/folder_tree.h"
#include "app/launch_names.h"
#include "app/leftover_reclaim.h"
#include "tests/support/scratch_folder.h"

#include "framework/unique_handle.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

namespace {

bool Exists(const CString& path) { return ::PathFileExistsA(path) != FALSE; }

struct RunFolder {
    CString folder;
    CString held;
};

RunFolder MakeRunFolder(ScratchFolder& scratch, RunMarker& marker)
{
    const CString folder = scratch.AddFolder("tempPath");
    EXPECT_TRUE(marker.Create(folder));
    scratch.AddFile("tempPath\\ORBIS-FIELDView.exe", "viewer");
    scratch.AddFolder("tempPath\\DataF");
    return { folder, scratch.AddFile("tempPath\\DataF\\profile.ini", "profile") };
}

TEST(DeleteRunFolder, DeletesTheRunsOwnMarkerLast)
{
    ScratchFolder scratch;
    RunMarker marker;
    const RunFolder run = MakeRunFolder(scratch, marker);
    FolderDeletion deletion;
    EXPECT_TRUE(DeleteRunFolder(deletion, run.folder, &marker));
    EXPECT_FALSE(Exists(run.folder));
}

TEST(DeleteRunFolder, KeepsTheMarkerWhileAHeldFileStaysAndGoesOnceLetGo)
{
    ScratchFolder scratch;
    RunMarker marker;
    const RunFolder run = MakeRunFolder(scratch, marker);
    {
        const fw::UniqueFileHandle hold(::CreateFileA(
            run.held, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(hold);
        FolderDeletion deletion;
        EXPECT_FALSE(DeleteRunFolder(deletion, run.folder, &marker));
        EXPECT_EQ(deletion.FirstKept(), run.held);
        EXPECT_EQ(deletion.FirstKeptError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_TRUE(Exists(run.held));
        EXPECT_FALSE(Exists(run.folder + "\\ORBIS-FIELDView.exe"));
        EXPECT_TRUE(Exists(run.folder + "\\" + kRunMarkerName)) << "the marker went before the held file";
        EXPECT_TRUE(IsEndedRunFolder(run.folder)) << "the run still holds its marker";
    }
    FolderDeletion later;
    EXPECT_TRUE(DeleteRunFolder(later, run.folder, nullptr));
    EXPECT_FALSE(Exists(run.folder));
}

constexpr DWORD kScannerHoldMs = FolderDeletion::kPatienceMs / 10;

DWORD WINAPI ScanAMoment(LPVOID file)
{
    ::Sleep(kScannerHoldMs);
    ::CloseHandle(file);
    return 0;
}

// A scanner that reads a file for a moment only: the deletion outwaits it.
TEST(DeleteRunFolder, OutwaitsAHoldShorterThanItsPatience)
{
    ScratchFolder scratch;
    RunMarker marker;
    const RunFolder run = MakeRunFolder(scratch, marker);
    HANDLE hold = ::CreateFileA(
        run.held, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    const fw::UniqueKernelHandle scanner(::CreateThread(nullptr, 0, ScanAMoment, hold, 0, nullptr));
    ASSERT_TRUE(scanner);
    FolderDeletion deletion;
    EXPECT_TRUE(DeleteRunFolder(deletion, run.folder, &marker));
    EXPECT_FALSE(Exists(run.folder));
    ::WaitForSingleObject(scanner.Get(), INFINITE);
}

} // namespace
