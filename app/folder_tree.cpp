#include "app/folder_tree.h"

#include "app/launch_paths.h"

#include "framework/files.h"
#include "framework/mbcs.h"
#include "framework/unique_handle.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

constexpr int kRemoveAttempts = 10;
constexpr DWORD kPauseBeforeLastAttemptMs = 10;
// Often enough to catch a scanner's release soon, rarely enough to leave it the processor.
constexpr DWORD kHeldFilePauseMs = 50;

CString WithoutTrailingSeparator(const CString& path)
{
    if (fw::mbcs::EndsWith(path, path.GetLength(), '\\'))
        return path.Left(path.GetLength() - 1);
    return path;
}

// Removes a link (junction or symbolic link) itself. The handle is opened on the link, not on its target,
// and the link is deleted only when the handle proves to be the link: a platform that resolves the link
// anyway would otherwise delete what lies behind it. Such a link stays, and the tree with it.
bool RemoveLink(const CString& link)
{
    const fw::UniqueFileHandle handle(::CreateFileA(link, DELETE | FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    FILE_ATTRIBUTE_TAG_INFO opened {};
    if (!handle
        || !::GetFileInformationByHandleEx(handle.Get(), FileAttributeTagInfo, &opened, sizeof(opened))
        || !(opened.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    FILE_DISPOSITION_INFO disposition {};
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(handle.Get(), FileDispositionInfo, &disposition, sizeof(disposition))
        != FALSE;
}

// From this many entries on a tree's files are shared out between the deletion's threads.
constexpr int kSharedFromEntries = 64;

// A tree below a folder as the deletion lists it before deleting anything: every entry once, in the order
// the search met them, each after the folder that holds it. The paths share one buffer: a tree of 100,000
// files costs a few megabytes, not 100,000 allocations.
class TreeListing {
public:
    enum class Kind : unsigned char { File, Link, Folder, ReadOnly };
    struct Entry {
        std::size_t pathAt;
        // Index of the folder that holds the entry; -1 for the listed folder itself.
        int folder;
        Kind kind;
    };

    int Add(const CString& path, int folder, Kind kind)
    {
        m_entries.push_back({ m_paths.size(), folder, kind });
        m_paths.insert(m_paths.end(), path.GetString(), path.GetString() + path.GetLength() + 1);
        return static_cast<int>(m_entries.size()) - 1;
    }
    int Count() const { return static_cast<int>(m_entries.size()); }
    const Entry& operator[](int i) const { return m_entries[i]; }
    const char* Path(int i) const { return m_paths.data() + (*this)[i].pathAt; }

private:
    std::vector<Entry> m_entries;
    std::vector<char> m_paths;
};

// Lists folder's contents but its entry named keep (may be null) below the listing's entry folderIndex.
// Read-only entries and links are listed as they are; nothing behind them is listed.
void ListContents(TreeListing& listing, const CString& folder, const char* keep, int folderIndex)
{
    // The separator is found by whole characters: a name ending in a character whose trail byte is 0x5C
    // (code page 932) would otherwise get none, and the pattern would find the folder itself.
    CString pattern = folder;
    AppendSeparator(pattern);
    pattern += "*.*";
    CFileFind find;
    for (bool more = find.FindFile(pattern); more;) {
        more = find.FindNextFile();
        if (find.IsDots() || (keep && find.GetFileName().CompareNoCase(keep) == 0))
            continue;
        const CString path = find.GetFilePath();
        if (find.IsReadOnly())
            listing.Add(path, folderIndex, TreeListing::Kind::ReadOnly);
        else if (find.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT))
            listing.Add(path, folderIndex, TreeListing::Kind::Link);
        else if (find.IsDirectory())
            ListContents(listing, path, nullptr, listing.Add(path, folderIndex, TreeListing::Kind::Folder));
        else
            listing.Add(path, folderIndex, TreeListing::Kind::File);
    }
}

// A folder that was just emptied may still be held briefly by a scanner or an indexer.
bool RemoveEmptiedFolder(const CString& folder)
{
    for (int attempt = 1; attempt <= kRemoveAttempts; ++attempt) {
        if (attempt == kRemoveAttempts)
            ::Sleep(kPauseBeforeLastAttemptMs);
        if (::RemoveDirectoryA(folder))
            return true;
    }
    return false;
}

// What the system answers for a file another program holds open: without delete sharing, or (a running
// program's file, a file being deleted) with its image or a pending deletion.
bool IsHeld(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED; }

} // namespace

bool DeleteFolderTree(const CString& folder) { return FolderDeletion().Tree(folder); }

FolderDeletion::FolderDeletion(int threads)
    : m_giveUpAt(::GetTickCount64() + kPatienceMs)
    , m_threads(std::max(threads, 1))
{
}

bool FolderDeletion::Tree(const CString& folder)
{
    {
        CFileFind find;
        if (!find.FindFile(WithoutTrailingSeparator(folder)))
            return true;
        find.FindNextFile();
        if (!find.IsDirectory())
            return Kept(folder, ERROR_DIRECTORY);
    }
    if (!ContentsBut(folder, nullptr))
        return false;
    return RemoveEmptiedFolder(folder) || Kept(folder, ::GetLastError());
}

// An entry that stays does not keep the others: each run extracts into a fresh folder, so no later run
// would delete what this one left. Files and links go first, on the deletion's threads; then each folder
// whose contents all went, the deepest first. A folder is tried only once everything in it is gone.
bool FolderDeletion::ContentsBut(const CString& folder, const char* keep)
{
    TreeListing listing;
    ListContents(listing, folder, keep, -1);
    const int count = listing.Count();
    // Per entry: whether it stayed, and the system's error for it (which may be unknown: 0).
    std::vector<char> stayed(static_cast<std::size_t>(count));
    std::vector<DWORD> errors(static_cast<std::size_t>(count));
#pragma omp parallel for schedule(dynamic, 16)                                                               \
    num_threads(m_threads) if (m_threads > 1 && count >= kSharedFromEntries)
    for (int i = 0; i < count; ++i) {
        const char* path = listing.Path(i);
        switch (listing[i].kind) {
        case TreeListing::Kind::File:
            stayed[i] = !File(path, errors[i]);
            break;
        case TreeListing::Kind::Link:
            stayed[i] = !RemoveLink(path);
            errors[i] = stayed[i] ? ::GetLastError() : NO_ERROR;
            break;
        case TreeListing::Kind::ReadOnly:
            stayed[i] = true;
            errors[i] = ERROR_ACCESS_DENIED;
            break;
        case TreeListing::Kind::Folder:
            break;
        }
    }

    // stays[f + 1]: something in the listing's folder f (-1: the listed folder) stayed.
    std::vector<char> stays(static_cast<std::size_t>(count) + 1);
    const auto markStays = [&stays](int folderIndex) { stays[folderIndex + 1] = 1; };
    // In the order the search met them, so that the first entry named is the first that stayed.
    for (int i = 0; i < count; ++i)
        if (stayed[i]) {
            Kept(listing.Path(i), errors[i]);
            markStays(listing[i].folder);
        }
    // Every folder comes after the folder that holds it: backwards, the deepest come first.
    for (int i = count - 1; i >= 0; --i) {
        if (listing[i].kind != TreeListing::Kind::Folder)
            continue;
        if (!stays[i + 1] && RemoveEmptiedFolder(listing.Path(i)))
            continue;
        if (!stays[i + 1])
            Kept(listing.Path(i), ::GetLastError());
        markStays(listing[i].folder);
    }
    return !stays[0];
}

bool FolderDeletion::File(const char* file, DWORD& error) const
{
    // Nearly every file goes at the first attempt, at a third of the system calls of the full sequence
    // below; a file that stays is left by that sequence as it would have been without the attempt.
    if (::DeleteFileA(file))
        return true;
    for (;;) {
        // Gone in the meantime: nothing left to do.
        if (!::PathFileExistsA(file) || ::PathIsDirectoryA(file))
            return true;
        ::SetFileAttributesA(file, FILE_ATTRIBUTE_NORMAL);
        if (::DeleteFileA(file))
            return true;
        error = ::GetLastError();
        if (!IsHeld(error) || !WaitForHold())
            return false;
    }
}

bool FolderDeletion::Kept(const CString& path, DWORD error)
{
    if (m_firstKept.IsEmpty()) {
        m_firstKept = path;
        m_firstKeptError = error;
    }
    return false;
}

bool FolderDeletion::WaitForHold() const
{
    const ULONGLONG now = ::GetTickCount64();
    if (now >= m_giveUpAt)
        return false;
    ::Sleep(static_cast<DWORD>(std::min<ULONGLONG>(kHeldFilePauseMs, m_giveUpAt - now)));
    return true;
}
