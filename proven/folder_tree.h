#pragma once
// Removal of the extraction folder with everything in it, through handles proven to lie inside it.
#include "proven/proven_entry.h"
#include "base/cstring.h"

#include <windows.h>

#include <string>
#include <string_view>

// Deletes the folder and its contents: its files, then its folders, the deepest first, whatever their
// names, the length of their paths or their attributes (read-only ones included). True when the folder is
// gone or never existed; false when something stayed: a file that cannot be deleted, a folder that stays
// non-empty, or a file (not a folder) or a link of that name, which is left alone. Whatever stays,
// everything else is deleted. A link (junction or symbolic link) inside the tree is removed itself where
// the platform opens it as a link; nothing behind it is ever touched. A file another program holds open
// is tried again for a short while (see FolderDeletion).
[[nodiscard]] bool DeleteFolderTree(const CString& folder);

// One deletion, however many trees and entries it covers. Every entry is opened once, relative to the
// handle of the folder it was listed in and without following a link, and is changed and deleted only
// through that handle once the handle proved to lie directly in that folder; what fails the proof stays,
// untouched. A file held open by another program (a virus scanner reading what was just written, an
// indexer) is tried again until the deletion's patience is spent: it starts with the deletion and is
// shared by all its files, so that a program that holds many files, or holds them for hours, keeps it only
// that long.
class FolderDeletion {
public:
    // A scanner lets go of a file within a second or two of its closing.
    static constexpr DWORD kPatienceMs = 2000;

    // threads: how many threads share out the files of a tree (one: the calling thread alone). query:
    // what answers where a handle lies.
    explicit FolderDeletion(int threads = 1, PlaceQuery query = QuerySystemPlace);

    // As DeleteFolderTree.
    bool Tree(const CString& folder);
    // The same for folder, held, named name in parent; path is its full path, for reports. The folder is
    // let go.
    bool Tree(
        const ProvenFolder& parent, const std::wstring& name, ProvenFolder folder, const std::wstring& path);
    // Deletes everything in folder, held as for Tree, but its entry named keep; the folder stays held. True
    // when nothing else stays.
    bool ContentsBut(const ProvenFolder& parent, const std::wstring& name, ProvenFolder& folder,
        const std::wstring& path, const std::wstring& keep);

    // The first entry that stayed, and the system's error for it (0 when the error is not known); empty
    // while everything went.
    const std::wstring& FirstKept() const { return m_firstKept; }
    DWORD FirstKeptError() const { return m_firstKeptError; }

private:
    class TreeRun;

    // Deletes everything in folder (named name in parent) but its entry named keep (empty: nothing), and
    // the folder itself when removeFolder; else the folder stays held.
    bool Remove(const ProvenFolder& parent, const std::wstring& name, ProvenFolder& folder,
        const std::wstring& path, const std::wstring& keep, bool removeFolder);
    // Deletes one entry of the listed folder, retrying while it is held; true once it is gone, else false
    // with the system's error (ERROR_FILE_NOT_FOUND too: only the listing can tell a name the open does not
    // reach from an entry that went meanwhile).
    bool Entry(const ProvenFolder& folder, std::wstring_view name, DWORD& error) const;
    // Removes a folder whose contents went through the handle it was listed by; it must still be where it
    // was listed.
    bool EmptiedFolder(const ProvenFolder& folder, DWORD& error) const;
    // The run's folder names itself here when it cannot be opened again for its deletion.
    friend class RunFolder;
    // Notes that what is at path stays, for the system's reason error; always false.
    bool Kept(const std::wstring& path, DWORD error);
    // Waits a moment before the next try of a held file; false once the patience is spent.
    bool WaitForHold() const;

    ULONGLONG m_giveUpAt;
    int m_threads;
    PlaceQuery m_query;
    std::wstring m_firstKept;
    DWORD m_firstKeptError = 0;
};
