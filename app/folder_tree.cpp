#include "app/folder_tree.h"

#include "app/launch_paths.h"

#include "framework/files.h"
#include "framework/mbcs.h"
#include "framework/unique_handle.h"

#include <shlwapi.h>

#include <algorithm>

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

FolderDeletion::FolderDeletion()
    : m_giveUpAt(::GetTickCount64() + kPatienceMs)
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
// would delete what this one left.
bool FolderDeletion::ContentsBut(const CString& folder, const char* keep)
{
    // The separator is found by whole characters: a name ending in a character whose trail byte is 0x5C
    // (code page 932) would otherwise get none, and the pattern would find the folder itself.
    CString pattern = folder;
    AppendSeparator(pattern);
    pattern += "*.*";
    bool deletedAll = true;
    CFileFind find;
    for (bool more = find.FindFile(pattern); more;) {
        more = find.FindNextFile();
        if (find.IsDots() || (keep && find.GetFileName().CompareNoCase(keep) == 0))
            continue;
        if (!Entry(find))
            deletedAll = false;
    }
    return deletedAll;
}

bool FolderDeletion::Entry(const CFileFind& find)
{
    const CString path = find.GetFilePath();
    if (find.IsReadOnly())
        return Kept(path, ERROR_ACCESS_DENIED);
    if (find.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT))
        return RemoveLink(path) || Kept(path, ::GetLastError());
    if (find.IsDirectory())
        return Tree(path);
    return File(path);
}

bool FolderDeletion::File(const CString& file)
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
        const DWORD error = ::GetLastError();
        if (!IsHeld(error) || !WaitForHold())
            return Kept(file, error);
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

bool FolderDeletion::WaitForHold()
{
    const ULONGLONG now = ::GetTickCount64();
    if (now >= m_giveUpAt)
        return false;
    ::Sleep(static_cast<DWORD>(std::min<ULONGLONG>(kHeldFilePauseMs, m_giveUpAt - now)));
    return true;
}
