#pragma once
// Removal of the extraction folder with everything in it.
#include "framework/cstring.h"

#include <windows.h>

#include <string>

// Deletes the folder and its contents: its files, then its folders, the deepest first, whatever their
// names, the length of their paths or their attributes (read-only ones included). True when the folder is
// gone or never existed; false when something stayed: a file that cannot be deleted, a folder that stays
// non-empty, or a file (not a folder) or a link of that name, which is left alone. Whatever stays,
// everything else is deleted. A link (junction or symbolic link) inside the tree is removed itself; nothing
// behind it is touched. A file another program holds open is tried again for a short while (see
// FolderDeletion).
bool DeleteFolderTree(const CString& folder);

// One deletion, however many trees and entries it covers. A file held open by another program (a virus
// scanner reading what was just written, an indexer) is tried again until the deletion's patience is
// spent: it starts with the deletion and is shared by all its files, so that a program that holds many
// files, or holds them for hours, keeps it only that long.
class FolderDeletion {
public:
    // A scanner lets go of a file within a second or two of its closing.
    static constexpr DWORD kPatienceMs = 2000;

    // threads: how many threads share out the files of a tree (one: the calling thread alone).
    explicit FolderDeletion(int threads = 1);

    // As DeleteFolderTree.
    bool Tree(const CString& folder);
    // Deletes everything in folder but its entry named keep (null: nothing is kept). True when nothing
    // else stays.
    bool ContentsBut(const CString& folder, const char* keep);

    // The first entry that stayed, and the system's error for it (0 when the error is not known); empty
    // while everything went.
    const CString& FirstKept() const { return m_firstKept; }
    DWORD FirstKeptError() const { return m_firstKeptError; }

private:
    // Deletes everything in folder (extended-length form) but its entry named keep (empty: nothing).
    bool Contents(const std::wstring& folder, const std::wstring& keep);
    // Deletes one file, retrying while it is held; true once it is gone, else false with the system's
    // error.
    bool File(const wchar_t* file, bool readOnly, DWORD& error) const;
    bool Kept(const CString& path, DWORD error);
    bool Kept(const std::wstring& path, DWORD error);
    // Waits a moment before the next try of a held file; false once the patience is spent.
    bool WaitForHold() const;

    ULONGLONG m_giveUpAt;
    int m_threads;
    CString m_firstKept;
    DWORD m_firstKeptError = 0;
};
