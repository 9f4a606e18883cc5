#include "app/folder_tree.h"

#include "framework/long_path.h"
#include "framework/mbcs.h"
#include "framework/unique_handle.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {

constexpr int kRemoveAttempts = 10;
constexpr DWORD kPauseBeforeLastAttemptMs = 10;
// Often enough to catch a scanner's release soon, rarely enough to leave it the processor.
constexpr DWORD kHeldFilePauseMs = 50;

bool IsGone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// What the system answers for a file another program holds open: without delete sharing, or (a running
// program's file, a file being deleted) with its image or a pending deletion.
bool IsHeld(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED; }

// Removes a link (junction or symbolic link) itself. The handle is opened on the link, not on its target,
// and the link is deleted only when the handle proves to be the link: a platform that resolves the link
// anyway would otherwise delete what lies behind it. Such a link stays, and the tree with it.
bool RemoveLink(const wchar_t* link)
{
    const fw::UniqueFileHandle handle(
        ::CreateFileW(link, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    FILE_ATTRIBUTE_TAG_INFO opened {};
    if (!handle
        || !::GetFileInformationByHandleEx(handle.Get(), FileAttributeTagInfo, &opened, sizeof(opened))
        || !(opened.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    // A read-only link refuses its deletion as a read-only file does; the attribute is the link's own.
    if (opened.FileAttributes & FILE_ATTRIBUTE_READONLY) {
        FILE_BASIC_INFO basic {};
        basic.FileAttributes = opened.FileAttributes & ~FILE_ATTRIBUTE_READONLY;
        ::SetFileInformationByHandle(handle.Get(), FileBasicInfo, &basic, sizeof(basic));
    }
    FILE_DISPOSITION_INFO disposition {};
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(handle.Get(), FileDispositionInfo, &disposition, sizeof(disposition))
        != FALSE;
}

// A folder that was just emptied may still be held briefly by a scanner or an indexer.
bool RemoveEmptiedFolder(const wchar_t* folder)
{
    for (int attempt = 1; attempt <= kRemoveAttempts; ++attempt) {
        if (attempt == kRemoveAttempts)
            ::Sleep(kPauseBeforeLastAttemptMs);
        if (::RemoveDirectoryW(folder))
            return true;
    }
    return false;
}

// A folder's read-only attribute forbids its removal on Windows and, on other file systems, the removal
// of what it holds. Inside a folder of the run's own it protects nothing of anyone's.
void AllowRemoval(const std::wstring& folder, DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_READONLY)
        ::SetFileAttributesW(folder.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

// From this many entries on a tree's files are shared out between the deletion's threads.
constexpr int kSharedFromEntries = 64;

// A tree below a folder as the deletion lists it before deleting anything: every entry once, in the order
// the search met them, each after the folder that holds it. The paths, in their extended-length form, share
// one buffer: a tree of 100,000 files costs a few megabytes, not 100,000 allocations.
class TreeListing {
public:
    enum class Kind : unsigned char { File, ReadOnlyFile, Link, Folder };
    struct Entry {
        std::size_t pathAt;
        // Index of the folder that holds the entry; -1 for the listed folder itself.
        int folder;
        Kind kind;
    };

    int Add(const std::wstring& path, int folder, Kind kind)
    {
        m_entries.push_back({ m_paths.size(), folder, kind });
        m_paths.insert(m_paths.end(), path.c_str(), path.c_str() + path.size() + 1);
        return static_cast<int>(m_entries.size()) - 1;
    }
    int Count() const { return static_cast<int>(m_entries.size()); }
    const Entry& operator[](int i) const { return m_entries[i]; }
    const wchar_t* Path(int i) const { return m_paths.data() + (*this)[i].pathAt; }

private:
    std::vector<Entry> m_entries;
    std::vector<wchar_t> m_paths;
};

bool IsDots(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Lists folder's contents but its entry named keep (may be empty) below the listing's entry folderIndex.
// Links are listed as they are; nothing behind them is listed. The wide search sees every name, also those
// no ANSI code page spells, at any depth.
void ListContents(TreeListing& listing, const std::wstring& folder, const std::wstring& keep, int folderIndex)
{
    WIN32_FIND_DATAW found {};
    const fw::UniqueFindHandle find(::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find)
        return;
    do {
        if (IsDots(found.cFileName)
            || (!keep.empty()
                && ::CompareStringOrdinal(found.cFileName, -1, keep.c_str(), -1, TRUE) == CSTR_EQUAL))
            continue;
        const std::wstring path = folder + L"\\" + found.cFileName;
        const DWORD attributes = found.dwFileAttributes;
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            listing.Add(path, folderIndex, TreeListing::Kind::Link);
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            AllowRemoval(path, attributes);
            ListContents(listing, path, {}, listing.Add(path, folderIndex, TreeListing::Kind::Folder));
        } else {
            listing.Add(path, folderIndex,
                attributes & FILE_ATTRIBUTE_READONLY ? TreeListing::Kind::ReadOnlyFile
                                                     : TreeListing::Kind::File);
        }
    } while (::FindNextFileW(find.Get(), &found));
}

} // namespace

bool DeleteFolderTree(const CString& folder) { return FolderDeletion().Tree(folder); }

FolderDeletion::FolderDeletion(int threads)
    : m_giveUpAt(::GetTickCount64() + kPatienceMs)
    , m_threads(std::max(threads, 1))
{
}

bool FolderDeletion::Tree(const CString& folder)
{
    const std::wstring root = fw::ExtendedLengthPath(folder);
    if (root.empty())
        return Kept(folder, ERROR_INVALID_NAME);
    const DWORD attributes = ::GetFileAttributesW(root.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return IsGone(error) || Kept(folder, error);
    }
    // A file of that name is not ours to delete, and a link is never followed.
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return Kept(folder, ERROR_DIRECTORY);
    AllowRemoval(root, attributes);
    if (!Contents(root, {}))
        return false;
    if (RemoveEmptiedFolder(root.c_str()))
        return true;
    const DWORD error = ::GetLastError();
    return Kept(root, error);
}

bool FolderDeletion::ContentsBut(const CString& folder, const char* keep)
{
    const std::wstring root = fw::ExtendedLengthPath(folder);
    if (root.empty())
        return Kept(folder, ERROR_INVALID_NAME);
    return Contents(root, keep ? fw::WideFromAnsi(keep) : std::wstring());
}

// An entry that stays does not keep the others: each run extracts into a fresh folder, so no later run
// would delete what this one left. Files and links go first, on the deletion's threads; then each folder
// whose contents all went, the deepest first. A folder is tried only once everything in it is gone.
bool FolderDeletion::Contents(const std::wstring& folder, const std::wstring& keep)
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
        const wchar_t* path = listing.Path(i);
        switch (listing[i].kind) {
        case TreeListing::Kind::File:
        case TreeListing::Kind::ReadOnlyFile:
            stayed[i] = !File(path, listing[i].kind == TreeListing::Kind::ReadOnlyFile, errors[i]);
            break;
        case TreeListing::Kind::Link:
            stayed[i] = !RemoveLink(path);
            errors[i] = stayed[i] ? ::GetLastError() : NO_ERROR;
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
        if (!stays[i + 1]) {
            const DWORD error = ::GetLastError();
            Kept(listing.Path(i), error);
        }
        markStays(listing[i].folder);
    }
    return !stays[0];
}

bool FolderDeletion::File(const wchar_t* file, bool readOnly, DWORD& error) const
{
    // A read-only attribute inside the run's folder protects nothing of anyone's: it goes first.
    if (readOnly)
        ::SetFileAttributesW(file, FILE_ATTRIBUTE_NORMAL);
    // Nearly every file goes at the first attempt, at a third of the system calls of the full sequence
    // below; a file that stays is left by that sequence as it would have been without the attempt.
    if (::DeleteFileW(file))
        return true;
    for (;;) {
        // Gone in the meantime, or a folder now: nothing left to do here.
        const DWORD attributes = ::GetFileAttributesW(file);
        if (attributes == INVALID_FILE_ATTRIBUTES ? IsGone(::GetLastError())
                                                  : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return true;
        // Made read-only since it was listed.
        ::SetFileAttributesW(file, FILE_ATTRIBUTE_NORMAL);
        if (::DeleteFileW(file))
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

bool FolderDeletion::Kept(const std::wstring& path, DWORD error)
{
    return Kept(fw::ReportedPath(path), error);
}

bool FolderDeletion::WaitForHold() const
{
    const ULONGLONG now = ::GetTickCount64();
    if (now >= m_giveUpAt)
        return false;
    ::Sleep(static_cast<DWORD>(std::min<ULONGLONG>(kHeldFilePauseMs, m_giveUpAt - now)));
    return true;
}
