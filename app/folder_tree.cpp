#include "app/folder_tree.h"

#include "app/launch_paths.h"

#include "framework/files.h"
#include "framework/mbcs.h"
#include "framework/unique_handle.h"

#include <windows.h>
#include <shlwapi.h>

namespace {

constexpr int kRemoveAttempts = 10;
constexpr DWORD kPauseBeforeLastAttemptMs = 10;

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

bool DeleteFileEntry(const CString& file)
{
    // Nearly every file goes at the first attempt, at a third of the system calls of the full sequence
    // below; a file that stays is left by that sequence as it would have been without the attempt.
    if (::DeleteFileA(file))
        return true;
    // Gone in the meantime: nothing left to do.
    if (!::PathFileExistsA(file) || ::PathIsDirectoryA(file))
        return true;
    ::SetFileAttributesA(file, FILE_ATTRIBUTE_NORMAL);
    return ::DeleteFileA(file) != FALSE;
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

bool DeleteEntry(const CFileFind& find)
{
    const CString entry = find.GetFilePath();
    if (find.IsReadOnly())
        return false;
    if (find.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT))
        return RemoveLink(entry);
    if (find.IsDirectory())
        return DeleteFolderTree(entry);
    return DeleteFileEntry(entry);
}

// An entry that stays does not keep the others: each run extracts into a fresh folder, so no later run
// would delete what this one left.
bool DeleteContents(const CString& folder)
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
        if (!find.IsDots() && !DeleteEntry(find))
            deletedAll = false;
    }
    return deletedAll;
}

} // namespace

bool DeleteFolderTree(const CString& folder)
{
    {
        CFileFind find;
        if (!find.FindFile(WithoutTrailingSeparator(folder)))
            return true;
        find.FindNextFile();
        if (!find.IsDirectory())
            return false;
    }
    return DeleteContents(folder) && RemoveEmptiedFolder(folder);
}
