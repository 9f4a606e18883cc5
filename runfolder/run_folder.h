#pragma once
// The run's extraction folder, one object from its making to its deletion: made fresh with its private
// access list, held open and proven against its parent, marked as a run's, lent to the extraction and the
// viewer by its path, and deleted through the handles it holds, its marker last. Nothing looks it up by its
// name again once it is made.
#include "proven/folder_tree.h"
#include "proven/proven_entry.h"
#include "runfolder/run_marker.h"
#include "base/cstring.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

class RunFolder {
public:
    // Makes a fresh folder named folder (or folder-2, folder-3, ... when the name is taken) with the given
    // security, holds it and marks it; nothing, with the system's reason in `error`, when no folder could
    // be made or held. Without its marker the folder is still this run's; only a later run could not
    // reclaim it.
    static std::optional<RunFolder> Make(
        const CString& folder, const SECURITY_ATTRIBUTES* security, DWORD& error);
    // The folder named name in parent's listing (path is its full path, for reports), held to be looked
    // at and deleted: an ended run's, if its marker says so. Nothing, with the system's reason, when it is
    // not a plain folder directly in parent.
    static std::optional<RunFolder> Adopt(
        const ProvenFolder& parent, const std::wstring& name, const std::wstring& path, DWORD& error);

    // In the ANSI code page, for the calls that take a narrow path (the extraction, the viewer's start).
    const CString& Path() const { return m_path; }
    // Path with a trailing backslash: the root every entry is written under.
    const CString& Destination() const { return m_destination; }
    // The folder as held to look into (its marker), until Delete.
    const ProvenFolder& Held() const { return *m_folder; }

    // A worker or the viewer may still use the folder: the run leaves it, marked, to the next one.
    void LeaveToNextRun() { m_leftToNextRun = true; }
    bool LeftToNextRun() const { return m_leftToNextRun; }

    // Deletes everything in the folder, then lets the run's marker go and deletes it and the folder: while
    // anything else stays (a file another program holds), the marker stays too, closed, so that a later
    // run still sees an ended run's folder and reclaims it once the hold is gone. Called again, answers as
    // the first time without touching the disk. True when the folder is gone; false when something stayed
    // (deletion names it) or the folder is left to the next run.
    bool Delete(FolderDeletion& deletion);

private:
    RunFolder(std::unique_ptr<ProvenFolder> ownParent, const ProvenFolder& parent, std::wstring name,
        std::wstring path, ProvenFolder folder);

    // The parent this object holds itself; none when it borrows its lister's.
    std::unique_ptr<ProvenFolder> m_ownParent;
    const ProvenFolder* m_parent;
    std::wstring m_name;
    // Extended-length, for reports.
    std::wstring m_widePath;
    CString m_path;
    CString m_destination;
    // Held from its making until its deletion was tried.
    std::optional<ProvenFolder> m_folder;
    RunMarker m_marker;
    std::optional<bool> m_deleted;
    bool m_leftToNextRun = false;
};
