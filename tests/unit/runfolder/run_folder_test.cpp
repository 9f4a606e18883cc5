// A run's extraction folder deleted with its marker last: a file another program holds keeps the marker
// (and so the folder's claim to be reclaimed) until the hold is gone.
#include "proven/folder_tree.h"
#include "launch/launch_names.h"
#include "proven/proven_entry.h"
#include "runfolder/run_folder.h"
#include "runfolder/run_marker.h"
#include "tests/support/scratch_folder.h"

#include "base/long_path.h"
#include "base/mbcs.h"
#include "base/unique_handle.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

bool Exists(const CString& path) { return ::PathFileExistsA(path) != FALSE; }

constexpr char kHeldProfile[] = "\\DataF\\profile.ini";

// A run's folder as the run makes it, with a little of what it extracts.
std::optional<RunFolder> MakeRunFolder(ScratchFolder& scratch)
{
    DWORD error = 0;
    std::optional<RunFolder> run = RunFolder::Make(scratch["tempPath"], nullptr, error);
    EXPECT_TRUE(run) << "error " << error;
    if (run) {
        scratch.AddFile("tempPath\\ORBIS-FIELDView.exe", "viewer");
        scratch.AddFolder("tempPath\\DataF");
        scratch.AddFile("tempPath\\DataF\\profile.ini", "profile");
    }
    return run;
}

bool IsEnded(const CString& folder)
{
    DWORD error = 0;
    const std::optional<ProvenFolder> proven = ProvenFolder::LookAt(fw::ExtendedLengthPath(folder), error);
    return proven && IsEndedRunFolder(*proven);
}

// Deletes the folder an ended run left at scratch's "tempPath", as the next run finds it.
bool DeleteEndedRunFolder(ScratchFolder& scratch, FolderDeletion& deletion)
{
    const std::wstring parentPath = fw::ExtendedLengthPath(scratch.Path());
    DWORD error = 0;
    const std::optional<ProvenFolder> parent = ProvenFolder::AtPath(parentPath, error);
    std::optional<RunFolder> ended
        = parent ? RunFolder::Adopt(*parent, L"tempPath", parentPath + L"\\tempPath", error) : std::nullopt;
    return ended && ended->Delete(deletion);
}

struct RunFolderDeletion {
    RunFolder& folder;
    bool deleted = false;
};

DWORD WINAPI DeleteOnAThread(LPVOID parameter)
{
    auto& work = *static_cast<RunFolderDeletion*>(parameter);
    FolderDeletion deletion;
    work.deleted = work.folder.Delete(deletion);
    return 0;
}

// The names removed from folder, as another program watching it sees them, in order, up to and with the
// one named last (or until nothing more happens for a while).
std::vector<std::wstring> WatchRemovals(HANDLE folder, const wchar_t* last, const std::function<void()>& act)
{
    constexpr DWORD kQuietMs = 10000;
    const fw::UniqueKernelHandle event(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    alignas(DWORD) static BYTE buffer[64 * 1024];
    std::vector<std::wstring> removed;
    const auto request = [&](OVERLAPPED& overlapped) {
        overlapped = {};
        overlapped.hEvent = event.Get();
        return ::ReadDirectoryChangesW(folder, buffer, sizeof(buffer), TRUE, FILE_NOTIFY_CHANGE_FILE_NAME,
            nullptr, &overlapped, nullptr);
    };
    OVERLAPPED overlapped;
    if (!request(overlapped))
        return removed;
    act();
    for (;;) {
        DWORD bytes = 0;
        if (::WaitForSingleObject(event.Get(), kQuietMs) != WAIT_OBJECT_0
            || !::GetOverlappedResult(folder, &overlapped, &bytes, FALSE)) {
            ::CancelIo(folder);
            return removed;
        }
        for (DWORD at = 0; bytes != 0;) {
            const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer + at);
            const std::wstring name(change->FileName, change->FileNameLength / sizeof(wchar_t));
            if (change->Action == FILE_ACTION_REMOVED) {
                removed.push_back(name);
                if (name == last)
                    return removed;
            }
            if (change->NextEntryOffset == 0)
                break;
            at += change->NextEntryOffset;
        }
        ::ResetEvent(event.Get());
        if (!request(overlapped))
            return removed;
    }
}

// Another program watching the folder sees the marker go after every other file: until then a later run
// still knows the folder for an ended run's.
TEST(RunFolder, DeletesTheRunsOwnMarkerLast)
{
    ScratchFolder scratch;
    std::optional<RunFolder> run = MakeRunFolder(scratch);
    ASSERT_TRUE(run);
    const CString folder = run->Path();
    fw::UniqueFileHandle watched(
        ::CreateFileA(folder, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
    ASSERT_TRUE(watched);
    RunFolderDeletion work { *run };
    fw::UniqueKernelHandle deleter;
    const std::wstring markerName(std::begin(kRunMarkerName), std::end(kRunMarkerName) - 1);
    const std::vector<std::wstring> removed = WatchRemovals(watched.Get(), markerName.c_str(),
        [&] { deleter.Reset(::CreateThread(nullptr, 0, DeleteOnAThread, &work, 0, nullptr)); });
    ASSERT_TRUE(deleter);
    ::WaitForSingleObject(deleter.Get(), INFINITE);
    // The watcher's handle keeps the removed folder's name until it is closed: the deletion says it stayed.
    EXPECT_FALSE(work.deleted);
    watched.Reset();
    EXPECT_FALSE(Exists(folder));
    ASSERT_FALSE(removed.empty()) << "the watcher saw nothing";
    EXPECT_EQ(removed.back(), markerName) << "the marker went before the last of the others";
    for (const wchar_t* other : { L"ORBIS-FIELDView.exe", L"DataF\\profile.ini" })
        EXPECT_NE(std::find(removed.begin(), removed.end(), other), removed.end())
            << "not seen going before the marker";
}

// Another session's launcher looks at this run's folder while it runs: as long as the run holds its marker,
// the folder is a live run's, and no one can delete the marker.
TEST(RunMarker, WhileHeldMarksALiveRunsFolderThatNoOneMayTake)
{
    ScratchFolder scratch;
    std::optional<RunFolder> run = MakeRunFolder(scratch);
    ASSERT_TRUE(run);
    const CString folder = run->Path();
    EXPECT_FALSE(IsEnded(folder)) << "a live run's folder was taken for an ended one's";
    EXPECT_FALSE(::DeleteFileA(folder + "\\" + kRunMarkerName)) << "the held marker could be deleted";
    EXPECT_TRUE(Exists(folder + "\\" + kRunMarkerName));
    run.reset();
    EXPECT_TRUE(IsEnded(folder));
}

// What another program may hold in the run's folder when it is deleted: a file, without delete sharing, and
// a folder, with full sharing, whose removal the system accepts though the folder stays.
struct HoldCase {
    const char* name;
    const char* held;
    DWORD access;
    DWORD sharing;
    DWORD flags;
    DWORD error;
};

const HoldCase kHolds[] = {
    { "file held without delete sharing", kHeldProfile, GENERIC_READ, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL,
        ERROR_SHARING_VIOLATION },
    { "folder held with full sharing", "\\DataF", FILE_LIST_DIRECTORY,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_FLAG_BACKUP_SEMANTICS,
        ERROR_DIR_NOT_EMPTY },
};

TEST(RunFolder, KeepsTheMarkerWhileAHeldEntryStaysAndGoesOnceLetGo)
{
    for (const HoldCase& c : kHolds) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        std::optional<RunFolder> run = MakeRunFolder(scratch);
        ASSERT_TRUE(run);
        const CString folder = run->Path();
        const CString held = folder + c.held;
        {
            const fw::UniqueFileHandle hold(
                ::CreateFileA(held, c.access, c.sharing, nullptr, OPEN_EXISTING, c.flags, nullptr));
            ASSERT_TRUE(hold);
            FolderDeletion deletion;
            EXPECT_FALSE(run->Delete(deletion));
            EXPECT_EQ(deletion.FirstKept(), fw::WideFromAnsi(held));
            EXPECT_EQ(deletion.FirstKeptError(), c.error);
            EXPECT_FALSE(Exists(folder + "\\ORBIS-FIELDView.exe"));
            EXPECT_TRUE(Exists(folder + "\\" + kRunMarkerName)) << "the marker went before the held entry";
            EXPECT_TRUE(IsEnded(folder)) << "the run let its marker go: a later run must reclaim it";
        }
        FolderDeletion later;
        EXPECT_TRUE(DeleteEndedRunFolder(scratch, later));
        EXPECT_FALSE(Exists(folder));
    }
}

// The deletion is one: asked again (the session's end after Close, say) it answers as before, and a
// folder someone made since under the same name is not the run's.
TEST(RunFolder, DeletesOnceAndNeverLooksItsFolderUpByNameAgain)
{
    ScratchFolder scratch;
    std::optional<RunFolder> run = MakeRunFolder(scratch);
    ASSERT_TRUE(run);
    const CString folder = run->Path();
    EXPECT_EQ(run->Destination(), folder + "\\");
    FolderDeletion deletion;
    EXPECT_TRUE(run->Delete(deletion));
    EXPECT_FALSE(Exists(folder));
    const CString newcomer = scratch.AddFolder("tempPath");
    scratch.AddFile("tempPath\\someone-else's.txt", "kept");
    FolderDeletion again;
    EXPECT_TRUE(run->Delete(again));
    EXPECT_TRUE(Exists(newcomer + "\\someone-else's.txt"));
}

// While the run holds its folder, the viewer (or anyone) still opens it without sharing its deletion.
TEST(RunFolder, HeldWhileTheRunGoesOnItLetsOthersOpenItWithoutSharingDeletion)
{
    ScratchFolder scratch;
    std::optional<RunFolder> run = MakeRunFolder(scratch);
    ASSERT_TRUE(run);
    const fw::UniqueFileHandle other(::CreateFileA(run->Path(), FILE_LIST_DIRECTORY,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    EXPECT_TRUE(other) << "error " << ::GetLastError();
}

// A run whose worker or viewer may still use the folder leaves it, marked, to the next run.
TEST(RunFolder, LeftToTheNextRunStaysWithItsMarker)
{
    ScratchFolder scratch;
    std::optional<RunFolder> run = MakeRunFolder(scratch);
    ASSERT_TRUE(run);
    const CString folder = run->Path();
    run->LeaveToNextRun();
    FolderDeletion deletion;
    EXPECT_FALSE(run->Delete(deletion));
    EXPECT_TRUE(Exists(folder + kHeldProfile));
    EXPECT_FALSE(IsEnded(folder)) << "the run still holds its marker";
    run.reset();
    EXPECT_TRUE(IsEnded(folder));
    FolderDeletion next;
    EXPECT_TRUE(DeleteEndedRunFolder(scratch, next));
    EXPECT_FALSE(Exists(folder));
}

constexpr DWORD kScannerHoldMs = FolderDeletion::kPatienceMs / 10;

DWORD WINAPI ScanAMoment(LPVOID file)
{
    ::Sleep(kScannerHoldMs);
    ::CloseHandle(file);
    return 0;
}

// A scanner that reads a file for a moment only: the deletion outwaits it.
TEST(RunFolder, OutwaitsAHoldShorterThanItsPatience)
{
    ScratchFolder scratch;
    std::optional<RunFolder> run = MakeRunFolder(scratch);
    ASSERT_TRUE(run);
    const CString folder = run->Path();
    HANDLE hold = ::CreateFileA(folder + kHeldProfile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    const fw::UniqueKernelHandle scanner(::CreateThread(nullptr, 0, ScanAMoment, hold, 0, nullptr));
    ASSERT_TRUE(scanner);
    FolderDeletion deletion;
    EXPECT_TRUE(run->Delete(deletion));
    EXPECT_FALSE(Exists(folder));
    ::WaitForSingleObject(scanner.Get(), INFINITE);
}

// One patience for the whole deletion, however many trees and files it meets: once a file held for good
// has spent it, a later hold is not waited for, though a fresh patience would outlast it.
TEST(FolderDeletion, SharesOnePatienceBetweenItsTreesAndFiles)
{
    ScratchFolder scratch;
    const CString first = scratch.AddFolder("first");
    const CString heldForGood = scratch.AddFile("first\\held", "for good");
    const CString second = scratch.AddFolder("second");
    const CString heldAMoment = scratch.AddFile("second\\held", "a moment");
    const fw::UniqueFileHandle hold(::CreateFileA(
        heldForGood, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(hold);
    FolderDeletion deletion;
    EXPECT_FALSE(deletion.Tree(first));

    HANDLE moment = ::CreateFileA(
        heldAMoment, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(moment, INVALID_HANDLE_VALUE);
    const fw::UniqueKernelHandle scanner(::CreateThread(nullptr, 0, ScanAMoment, moment, 0, nullptr));
    ASSERT_TRUE(scanner);
    EXPECT_FALSE(deletion.Tree(second)) << "the patience began anew for the second tree";
    EXPECT_TRUE(Exists(heldAMoment));
    EXPECT_EQ(deletion.FirstKept(), fw::WideFromAnsi(heldForGood));
    ::WaitForSingleObject(scanner.Get(), INFINITE);
}

DWORD WINAPI EndAMomentLater(LPVOID process)
{
    ::Sleep(kScannerHoldMs);
    ::TerminateProcess(process, 0);
    return 0;
}

// A program started from the tree (a helper the viewer left) holds its file as its image, which the system
// answers with "access denied", not a sharing violation: it is waited for all the same.
TEST(FolderDeletion, OutwaitsAProgramRunningFromTheTree)
{
    ScratchFolder scratch;
    const CString tree = scratch.AddFolder("tree");
    const CString program = tree + "\\helper.exe";
    char self[MAX_PATH] = {};
    ASSERT_TRUE(::GetModuleFileNameA(nullptr, self, MAX_PATH));
    ASSERT_TRUE(::CopyFileA(self, program, TRUE));
    STARTUPINFOA startup {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started {};
    // Suspended, it never runs, and its image is mapped all the same.
    ASSERT_TRUE(::CreateProcessA(
        program, nullptr, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup, &started));
    const fw::UniqueKernelHandle process(started.hProcess);
    const fw::UniqueKernelHandle thread(started.hThread);
    ASSERT_FALSE(::DeleteFileA(program));
    ASSERT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    const fw::UniqueKernelHandle ender(
        ::CreateThread(nullptr, 0, EndAMomentLater, process.Get(), 0, nullptr));
    ASSERT_TRUE(ender);
    FolderDeletion deletion;
    EXPECT_TRUE(deletion.Tree(tree)) << deletion.FirstKept() << " error " << deletion.FirstKeptError();
    EXPECT_FALSE(Exists(tree));
    ::WaitForSingleObject(ender.Get(), INFINITE);
}

} // namespace
