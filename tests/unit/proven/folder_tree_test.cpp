#include "proven/folder_tree.h"
#include "tests/runner/skip_reasons.h"
#include "tests/support/left_entries.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/unix_link.h"

#include "base/long_path.h"
#include "base/mbcs.h"
#include "base/unique_handle.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>
#include <winioctl.h>

#include <algorithm>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace {

bool Exists(const CString& path) { return ::PathFileExistsA(path) != FALSE; }

// A tree of files and folders two levels deep under scratch\tree.
CString MakeTree(ScratchFolder& scratch)
{
    const CString tree = scratch.AddFolder("tree");
    scratch.AddFile("tree\\a.txt", "a");
    scratch.AddFolder("tree\\sub");
    scratch.AddFile("tree\\sub\\b.bin", "bb");
    scratch.AddFolder("tree\\sub\\deeper");
    scratch.AddFile("tree\\sub\\deeper\\c", "");
    scratch.AddFolder("tree\\empty");
    return tree;
}

// Everything of MakeTree's tree but sub\b.bin, which stayed, and the folders that hold it, is gone.
void ExpectOnlyBStayed(const CString& tree)
{
    EXPECT_TRUE(Exists(tree + "\\sub\\b.bin"));
    for (const char* gone : { "\\a.txt", "\\empty", "\\sub\\deeper" })
        EXPECT_FALSE(Exists(tree + gone)) << gone;
}

TEST(DeleteFolderTree, RemovesANestedTree)
{
    for (const char* suffix : { "", "\\" }) {
        ScratchFolder scratch;
        const CString tree = MakeTree(scratch);
        EXPECT_TRUE(DeleteFolderTree(tree + suffix)) << "suffix '" << suffix << "'";
        EXPECT_FALSE(Exists(tree));
    }
}

// Code page 932 names whose last byte is 0x5C: 表 (95 5C), ソ (83 5C), 能 (94 5C); 表示 shares 表's first
// character. A separator search by bytes takes such a folder for one ending in "\\", and its search pattern
// then finds the folder itself (endless recursion) and the sibling.
TEST(DeleteFolderTree, NamesWithTrailByte5CAtEveryDepth)
{
    if (::GetACP() != 932)
        GTEST_SKIP() << kNotInThisRun << "needs code page 932";
    ScratchFolder scratch;
    const CString sibling = scratch.AddFolder("\x95\x5C\x8E\xA6");
    const CString siblingFile = scratch.AddFile("\x95\x5C\x8E\xA6\\kept.txt", "kept");
    for (const char* suffix : { "", "\\" }) {
        const CString tree = scratch.AddFolder("\x95\x5C");
        scratch.AddFolder("\x95\x5C\\\x83\x5C");
        scratch.AddFile("\x95\x5C\\\x83\x5C\\\x94\x5C", "ends in 0x5C");
        scratch.AddFile("\x95\x5C\\\x83\x5C\\a.txt", "a");
        scratch.AddFolder("\x95\x5C\\\x83\x5C\\\x94\x5C\x94\x5C");
        EXPECT_TRUE(DeleteFolderTree(tree + suffix)) << "suffix '" << suffix << "'";
        EXPECT_FALSE(Exists(tree));
        EXPECT_TRUE(Exists(siblingFile));
    }
    EXPECT_TRUE(DeleteFolderTree(sibling));
    EXPECT_FALSE(Exists(sibling));
}

TEST(DeleteFolderTree, AMissingFolderCountsAsDeleted)
{
    ScratchFolder scratch;
    EXPECT_TRUE(DeleteFolderTree(scratch.Path() + "never-made"));
}

TEST(DeleteFolderTree, LeavesAFileOfThatNameAlone)
{
    ScratchFolder scratch;
    const CString file = scratch.AddFile("tree", "not a folder");
    EXPECT_FALSE(DeleteFolderTree(file));
    EXPECT_TRUE(Exists(file));
}

// Entries a program may leave in a folder of the run's.
struct LeftEntryCase {
    const char* name;
    bool (*plant)(const std::wstring& tree);
};

const LeftEntryCase kLeftEntries[] = {
    { "read-only file",
        [](const std::wstring& tree) {
            return MakeWideFile(tree + L"\\sub\\ro.txt", FILE_ATTRIBUTE_READONLY);
        } },
    { "read-only, hidden and system file",
        [](const std::wstring& tree) {
            return MakeWideFile(tree + L"\\sub\\deeper\\rhs.bin",
                FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        } },
    { "name outside the code page",
        [](const std::wstring& tree) {
            return MakeWideFile(MakeWideFolders(tree, kForeignName) + L"\\" + kForeignName + L".txt");
        } },
    { "path past 260 characters",
        [](const std::wstring& tree) {
            return MakeWideFile(MakeWideFolders(tree, kLongFolders) + L"\\deep.txt");
        } },
    { "read-only file past 260 characters, named outside the code page",
        [](const std::wstring& tree) {
            return MakeWideFile(MakeWideFolders(tree, L"sub\\" + kLongFolders) + L"\\" + kForeignName,
                FILE_ATTRIBUTE_READONLY);
        } },
    { "names ending in a dot or a space",
        [](const std::wstring& tree) {
            return MakeWideFile(tree + L"\\dot.") && MakeWideFile(tree + L"\\sub\\space ")
                && MakeWideFile(MakeWideFolders(tree, L"folder.") + L"\\inside. .")
                && MakeWideFile(MakeWideFolders(tree, L"sub\\folder. \\in. ") + L"\\CON");
        } },
    { "device names",
        [](const std::wstring& tree) {
            return MakeWideFile(tree + L"\\CON") && MakeWideFile(tree + L"\\sub\\nul.txt")
                && MakeWideFile(MakeWideFolders(tree, L"AUX") + L"\\COM1");
        } },
};

TEST(DeleteFolderTree, WhateverAProgramLeftGoesWhateverItsAttributesNameOrLength)
{
    for (const LeftEntryCase& c : kLeftEntries) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const CString tree = MakeTree(scratch);
        ASSERT_TRUE(c.plant(fw::ExtendedLengthPath(tree))) << "error " << ::GetLastError();
        FolderDeletion deletion;
        EXPECT_TRUE(deletion.Tree(tree));
        EXPECT_FALSE(Exists(tree));
        EXPECT_TRUE(deletion.FirstKept().empty()) << deletion.FirstKept();
    }
}

// Wine keeps no read-only attribute on folders; Windows refuses to remove a folder that carries it.
TEST(DeleteFolderTree, ReadOnlyFoldersGoWhereThePlatformKeepsTheAttribute)
{
    ScratchFolder scratch;
    const CString tree = MakeTree(scratch);
    const CString folder = tree + "\\sub\\deeper";
    ASSERT_TRUE(::SetFileAttributesA(folder, FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(::SetFileAttributesA(tree, FILE_ATTRIBUTE_READONLY));
    if (!(::GetFileAttributesA(folder) & FILE_ATTRIBUTE_READONLY))
        GTEST_SKIP() << kNotInThisRun << "the platform keeps no read-only attribute on folders";
    EXPECT_TRUE(DeleteFolderTree(tree));
    EXPECT_FALSE(Exists(tree));
}

// A program that holds a folder open with full sharing lets its removal be accepted, yet the folder is
// still there when the deletion's handle closes (under Wine, and with it the folders around it, after the
// hold ended too): it stays, is named, and goes with a later deletion.
TEST(DeleteFolderTree, AFolderHeldWithFullSharingStaysUntilALaterDeletion)
{
    ScratchFolder scratch;
    const CString tree = MakeTree(scratch);
    {
        const fw::UniqueFileHandle hold(
            ::CreateFileA(tree + "\\sub", FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        ASSERT_TRUE(hold);
        FolderDeletion deletion;
        EXPECT_FALSE(deletion.Tree(tree));
        EXPECT_EQ(deletion.FirstKept(), fw::WideFromAnsi(tree + "\\sub"));
        EXPECT_TRUE(Exists(tree));
    }
    EXPECT_TRUE(DeleteFolderTree(tree));
    EXPECT_FALSE(Exists(tree));
}

TEST(DeleteFolderTree, AFileHeldOpenStaysAndTheRestGoes)
{
    ScratchFolder scratch;
    const CString tree = MakeTree(scratch);
    const CString held = tree + "\\sub\\b.bin";
    {
        const fw::UniqueFileHandle file(
            ::CreateFileA(held, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        EXPECT_FALSE(DeleteFolderTree(tree));
        ExpectOnlyBStayed(tree);
    }
    EXPECT_TRUE(DeleteFolderTree(tree));
    EXPECT_FALSE(Exists(tree));
}

// The run's clean-up shares a tree's files out between threads: a folder still goes only once everything
// in it went, whatever thread deleted it, and what stays keeps exactly its own folders.
TEST(FolderDeletion, OnSeveralThreadsKeepsOnlyWhatStaysAndTheFoldersHoldingIt)
{
    for (const bool somethingStays : { false, true }) {
        ScratchFolder scratch;
        const CString tree = scratch.AddFolder("tree");
        std::vector<CString> files;
        std::vector<CString> folders;
        for (int f = 0; f < 20; ++f) {
            const std::string folder = "tree\\f" + std::to_string(f);
            folders.push_back(scratch.AddFolder(folder.c_str()));
            folders.push_back(scratch.AddFolder((folder + "\\inner").c_str()));
            for (int i = 0; i < 5; ++i) {
                files.push_back(scratch.AddFile((folder + "\\file" + std::to_string(i)).c_str(), "x"));
                files.push_back(scratch.AddFile((folder + "\\inner\\file" + std::to_string(i)).c_str(), "y"));
            }
        }
        const CString held = tree + "\\f7\\inner\\file3";
        // Read-only, it goes all the same.
        const CString readOnly = tree + "\\f13\\file1";
        const std::vector<CString> staying = somethingStays
            ? std::vector<CString> { held, tree + "\\f7\\inner", tree + "\\f7", tree }
            : std::vector<CString> {};
        fw::UniqueFileHandle hold;
        if (somethingStays) {
            hold.Reset(
                ::CreateFileA(held, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(hold);
            ASSERT_TRUE(::SetFileAttributesA(readOnly, FILE_ATTRIBUTE_READONLY));
        }

        FolderDeletion deletion(4);
        EXPECT_EQ(deletion.Tree(tree), !somethingStays);
        for (const std::vector<CString>* paths : { &files, &folders })
            for (const CString& path : *paths)
                EXPECT_EQ(Exists(path), std::find(staying.begin(), staying.end(), path) != staying.end())
                    << path;
        EXPECT_EQ(Exists(tree), somethingStays);
        if (somethingStays) {
            EXPECT_EQ(deletion.FirstKept(), fw::WideFromAnsi(held));
            EXPECT_EQ(deletion.FirstKeptError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        } else {
            EXPECT_TRUE(deletion.FirstKept().empty());
        }
    }
}

// A program whose current folder is in the tree (a helper the viewer left) lets no one delete that folder;
// what it holds goes all the same.
TEST(DeleteFolderTree, EmptiesAFolderThatIsAProgramsCurrentFolder)
{
    ScratchFolder scratch;
    const CString tree = MakeTree(scratch);
    char previous[MAX_PATH];
    ASSERT_NE(::GetCurrentDirectoryA(MAX_PATH, previous), 0u);
    ASSERT_TRUE(::SetCurrentDirectoryA(tree + "\\sub"));
    FolderDeletion deletion;
    const bool deleted = deletion.Tree(tree);
    ASSERT_TRUE(::SetCurrentDirectoryA(previous));
    EXPECT_FALSE(deleted);
    EXPECT_EQ(deletion.FirstKept(), fw::WideFromAnsi(tree + "\\sub"));
    EXPECT_TRUE(Exists(tree + "\\sub"));
    for (const char* gone : { "\\a.txt", "\\sub\\b.bin", "\\sub\\deeper", "\\empty" })
        EXPECT_FALSE(Exists(tree + gone)) << gone;
}

// A tree of more folders than the deletion holds open at once goes in batches: each folder once
// everything in it went, whichever batch deleted it, and what stays keeps exactly its own folders.
TEST(FolderDeletion, ATreeOfManyFoldersGoesInBatchesAndKeepsOnlyWhatHoldsTheHeldFile)
{
    ScratchFolder scratch;
    const CString tree = scratch.AddFolder("tree");
    for (int outer = 0; outer < 30; ++outer) {
        const std::string folder = "tree\\o" + std::to_string(outer);
        scratch.AddFolder(folder.c_str());
        for (int inner = 0; inner < 10; ++inner) {
            const std::string innerFolder = folder + "\\i" + std::to_string(inner);
            scratch.AddFolder(innerFolder.c_str());
            scratch.AddFile((innerFolder + "\\file").c_str(), "x");
        }
    }
    const CString held = tree + "\\o3\\i7\\file";
    const fw::UniqueFileHandle hold(
        ::CreateFileA(held, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(hold);

    FolderDeletion deletion(2);
    EXPECT_FALSE(deletion.Tree(tree));
    EXPECT_EQ(deletion.FirstKept(), fw::WideFromAnsi(held));
    EXPECT_TRUE(Exists(held));
    for (int outer = 0; outer < 30; ++outer)
        EXPECT_EQ(Exists(tree + "\\o" + std::to_string(outer).c_str()), outer == 3) << outer;
    for (int inner = 0; inner < 10; ++inner)
        EXPECT_EQ(Exists(tree + "\\o3\\i" + std::to_string(inner).c_str()), inner == 7) << inner;
}

// A folder link inside the tree, where the platform cannot open a link itself (Wine 8 resolves it), is left
// in place with the tree reported as not deleted. Behind it nothing is touched,
// not even an empty folder that a followed link would have removed.
TEST(DeleteFolderTree, NeverFollowsAFolderLinkInsideTheTree)
{
    if (!RunningUnderWine())
        GTEST_SKIP() << "links are made with the host's ln under Wine";
    ScratchFolder scratch;
    const CString tree = MakeTree(scratch);
    scratch.AddFolder("outside");
    const CString kept = scratch.AddFile("outside\\kept.txt", "keep me");
    scratch.AddFolder("outside\\inner");
    const CString keptDeeper = scratch.AddFile("outside\\inner\\kept-too.txt", "keep me too");
    const CString emptyOutside = scratch.AddFolder("empty-outside");
    const CString links[] = { tree + "\\sub\\link", tree + "\\empty-link" };
    ASSERT_TRUE(MakeUnixSymlink(scratch.Path() + "outside", links[0]));
    ASSERT_TRUE(MakeUnixSymlink(emptyOutside, links[1]));
    for (const CString& link : links)
        ASSERT_EQ(::GetFileAttributesA(link),
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));

    // Wine opens a link as what it points at: the link fails the proof and stays, with the folders that
    // hold it; what holds no link goes all the same.
    EXPECT_FALSE(DeleteFolderTree(tree));
    for (const CString& link : links)
        EXPECT_TRUE(Exists(link)) << link;
    for (const char* gone : { "\\a.txt", "\\sub\\b.bin", "\\sub\\deeper", "\\empty" })
        EXPECT_FALSE(Exists(tree + gone)) << gone;
    EXPECT_TRUE(Exists(kept));
    EXPECT_TRUE(Exists(keptDeeper));
    EXPECT_TRUE(Exists(emptyOutside));
    // The scratch folder's own clean-up cannot remove a link under Wine either.
    for (const CString& link : links) {
        if (Exists(link)) {
            EXPECT_TRUE(RemoveUnixSymlink(link));
        }
    }
}

// Every file below folder with its bytes and attributes, as the wide calls see them.
std::map<std::wstring, std::pair<std::string, DWORD>> Snapshot(const std::wstring& folder)
{
    std::map<std::wstring, std::pair<std::string, DWORD>> files;
    WIN32_FIND_DATAW found {};
    const fw::UniqueFindHandle find(::FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!find)
        return files;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = folder + L"\\" + name;
        files[path].second = found.dwFileAttributes;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            const auto below = Snapshot(path);
            files.insert(below.begin(), below.end());
            continue;
        }
        const fw::UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        char bytes[256];
        DWORD read = 0;
        if (file && ::ReadFile(file.Get(), bytes, sizeof(bytes), &read, nullptr))
            files[path].first.assign(bytes, read);
    } while (::FindNextFileW(find.Get(), &found));
    return files;
}

// Links a program may put in the run's folder that lead out of it. Wine opens a host's link as what it
// points at, also without following links asked for, and lists a link to a file as a plain file: only the
// proof by the opened handle tells them from the tree's own entries.
struct OutsideLinkCase {
    const char* name;
    // Relative to the scratch folder around the tree; "" is that folder itself.
    const char* target;
    bool readOnlyTarget;
};

const OutsideLinkCase kOutsideLinks[] = {
    { "link to a read-only file outside", "outside\\kept.txt", true },
    { "link to a writable file outside", "outside\\kept.txt", false },
    { "link to a folder outside", "outside", false },
    { "link to the folder around the tree", "", false },
};

TEST(DeleteFolderTree, NeverChangesOrDeletesWhatALinkLeadsTo)
{
    if (!RunningUnderWine())
        GTEST_SKIP() << "links are made with the host's ln under Wine";
    for (const OutsideLinkCase& c : kOutsideLinks) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const CString tree = MakeTree(scratch);
        scratch.AddFolder("outside");
        const CString target = scratch.AddFile("outside\\kept.txt", "keep me");
        scratch.AddFolder("outside\\inner");
        scratch.AddFile("outside\\inner\\kept-too.txt", "keep me too");
        if (c.readOnlyTarget) {
            ASSERT_TRUE(::SetFileAttributesA(target, FILE_ATTRIBUTE_READONLY));
        }
        const std::wstring outside = fw::ExtendedLengthPath(scratch["outside"]);
        const auto before = Snapshot(outside);
        const CString link = tree + "\\sub\\link";
        CString linked = scratch[c.target];
        if (linked.Right(1) == "\\")
            linked = linked.Left(linked.GetLength() - 1);
        ASSERT_TRUE(MakeUnixSymlink(linked, link));

        FolderDeletion deletion(4);
        EXPECT_FALSE(deletion.Tree(tree));
        EXPECT_EQ(Snapshot(outside), before);
        EXPECT_EQ(deletion.FirstKept(), fw::WideFromAnsi(link));
        EXPECT_EQ(deletion.FirstKeptError(), kErrorStoppedOnLink);
        // Only the link and the folders holding it stay.
        EXPECT_TRUE(Exists(tree + "\\sub"));
        for (const char* gone : { "\\a.txt", "\\sub\\b.bin", "\\sub\\deeper", "\\empty" })
            EXPECT_FALSE(Exists(tree + gone)) << gone;

        EXPECT_TRUE(RemoveUnixSymlink(link));
        ::SetFileAttributesA(target, FILE_ATTRIBUTE_NORMAL);
    }
}

// What only Windows brings about, through the one call that answers where a handle lies: the folder "sub"
// of the tree listed as a plain folder, then, when the deletion opens it, somewhere else (it was renamed
// away and a junction made in its place, which Windows would open as itself, or a link Wine resolved), or
// later, when its turn to be removed comes, somewhere else.
struct SwappedFolderCase {
    const char* name;
    // The query about "sub" that answers otherwise: the first (its open) or the second (its removal).
    int swappedQuery;
    // What the folder held goes: it was proven when it was entered.
    bool contentsGo;
};

const SwappedFolderCase kSwappedFolders[] = {
    { "elsewhere when it is opened", 1, false },
    { "elsewhere when it is removed", 2, true },
};

int g_swappedQuery = 0;
int g_subQueries = 0;

bool QueryWithSwappedSub(HANDLE handle, std::wstring& place)
{
    if (!QuerySystemPlace(handle, place))
        return false;
    const std::wstring tail = L"\\sub";
    if (place.size() >= tail.size() && place.compare(place.size() - tail.size(), tail.size(), tail) == 0
        && ++g_subQueries == g_swappedQuery)
        place = L"\\Users\\someone\\Documents";
    return true;
}

TEST(FolderDeletion, NeverEntersNorRemovesAFolderSwappedAfterItsListing)
{
    for (const SwappedFolderCase& c : kSwappedFolders) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const CString tree = MakeTree(scratch);
        g_swappedQuery = c.swappedQuery;
        g_subQueries = 0;
        FolderDeletion deletion(1, QueryWithSwappedSub);
        EXPECT_FALSE(deletion.Tree(tree));
        EXPECT_EQ(deletion.FirstKept(), fw::WideFromAnsi(tree + "\\sub"));
        EXPECT_TRUE(Exists(tree + "\\sub"));
        for (const char* inside : { "\\sub\\b.bin", "\\sub\\deeper" })
            EXPECT_EQ(Exists(tree + inside), !c.contentsGo) << inside;
        for (const char* gone : { "\\a.txt", "\\empty" })
            EXPECT_FALSE(Exists(tree + gone)) << gone;
    }
}

// The mount-point form of the system's reparse data, which user-mode headers do not declare.
struct MountPointReparseData {
    DWORD reparseTag;
    WORD reparseDataLength;
    WORD reserved;
    WORD substituteNameOffset;
    WORD substituteNameLength;
    WORD printNameOffset;
    WORD printNameLength;
    wchar_t pathBuffer[2 * MAX_PATH];
};

// Makes link a junction to target (an existing folder); false where the platform makes none.
bool MakeJunction(const CString& link, const CString& target)
{
    wchar_t wideTarget[MAX_PATH] = {};
    if (!::CreateDirectoryA(link, nullptr)
        || !::MultiByteToWideChar(CP_ACP, 0, target, -1, wideTarget, MAX_PATH))
        return false;
    const std::wstring substitute = std::wstring(L"\\??\\") + wideTarget;
    const std::wstring print = wideTarget;
    MountPointReparseData data {};
    data.reparseTag = IO_REPARSE_TAG_MOUNT_POINT;
    data.substituteNameLength = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    data.printNameOffset = static_cast<WORD>(data.substituteNameLength + sizeof(wchar_t));
    data.printNameLength = static_cast<WORD>(print.size() * sizeof(wchar_t));
    substitute.copy(data.pathBuffer, substitute.size());
    print.copy(data.pathBuffer + substitute.size() + 1, print.size());
    constexpr WORD kNameFields = 4 * sizeof(WORD);
    data.reparseDataLength
        = static_cast<WORD>(kNameFields + data.printNameOffset + data.printNameLength + sizeof(wchar_t));
    constexpr DWORD kHeader = sizeof(DWORD) + 2 * sizeof(WORD);
    const fw::UniqueFileHandle folder(::CreateFileA(link, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    DWORD returned = 0;
    return folder
        && ::DeviceIoControl(folder.Get(), FSCTL_SET_REPARSE_POINT, &data, kHeader + data.reparseDataLength,
            nullptr, 0, &returned, nullptr);
}

// The removal of a link itself, run where the test can make one: Wine 8 makes no junction (it answers
// FSCTL_SET_REPARSE_POINT with ERROR_NOT_SUPPORTED) and opens a host's link as what it points at.
TEST(DeleteFolderTree, RemovesAJunctionItselfAndLeavesItsTargetWhole)
{
    ScratchFolder scratch;
    const CString tree = MakeTree(scratch);
    scratch.AddFolder("outside");
    const CString kept = scratch.AddFile("outside\\kept.txt", "keep me");
    const CString link = tree + "\\sub\\junction";
    if (!MakeJunction(link, scratch["outside"]))
        GTEST_SKIP() << kNotInThisRun << "the platform makes no junction (error " << ::GetLastError()
                     << "): the removal of a link is tested where one can be made";
    ASSERT_TRUE(::GetFileAttributesA(link) & FILE_ATTRIBUTE_REPARSE_POINT);

    EXPECT_TRUE(DeleteFolderTree(tree));
    EXPECT_FALSE(Exists(link));
    EXPECT_FALSE(Exists(tree));
    EXPECT_TRUE(Exists(kept)) << "the deletion went through the junction";
}

} // namespace

namespace {

// A file that keeps its read-only attribute when its deletion fails, whatever failed: here a handle without
// the right to delete, which refuses the deletion after the attribute was cleared too.
TEST(DeleteByHandle, SetsBackAReadOnlyAttributeWhenTheDeletionFailsAllTheSame)
{
    ScratchFolder scratch;
    const CString file = scratch.AddFile("read-only.txt", "kept");
    ASSERT_TRUE(::SetFileAttributesA(file, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    {
        const fw::UniqueFileHandle handle(::CreateFileA(file, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(handle);
        EXPECT_FALSE(DeleteByHandle(handle.Get()));
        EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    EXPECT_TRUE(Exists(file));
    // Wine adds the archive attribute to what it keeps.
    EXPECT_EQ(::GetFileAttributesA(file) & ~FILE_ATTRIBUTE_ARCHIVE,
        static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    ::SetFileAttributesA(file, FILE_ATTRIBUTE_NORMAL);
}

} // namespace
