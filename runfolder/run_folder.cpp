/*
 * Makes or adopts an extraction folder and later deletes it through handles. Make creates the
 * folder, opens its parent, opens the folder within that parent, and only then writes the marker;
 * Adopt borrows its caller's parent, which must outlive the result. Delete trades the Look handle
 * for one with delete access, empties the folder, releases the marker, removes what is left, and
 * keeps its answer for later calls.
 */
#include "runfolder/run_folder.h"

#include "launch/launch_paths.h"
#include "base/long_path.h"
#include "base/mbcs.h"

#include <utility>

RunFolder::RunFolder(std::unique_ptr<ProvenFolder> ownParent, const ProvenFolder& parent, std::wstring name,
    std::wstring path, ProvenFolder folder)
    : m_ownParent(std::move(ownParent))
    , m_parent(&parent)
    , m_name(std::move(name))
    , m_widePath(std::move(path))
    , m_folder(std::move(folder))
{
}

std::optional<RunFolder> RunFolder::Make(
    const CString& folder, const SECURITY_ATTRIBUTES* security, DWORD& error)
{
    // A folder that was there before could hold files the deletion afterwards must not touch: the run
    // extracts only into a folder it made itself.
    const std::optional<CString> made = CreateFreshFolder(folder, security, error);
    if (!made)
        return std::nullopt;
    const std::wstring path = fw::ExtendedLengthPath(*made);
    std::wstring parentPath;
    std::wstring name;
    if (path.empty() || !SplitLastName(path, parentPath, name)) {
        error = ERROR_INVALID_NAME;
        return std::nullopt;
    }
    std::optional<ProvenFolder> parent = ProvenFolder::AtPath(parentPath, error);
    if (!parent)
        return std::nullopt;
    // On the heap, so that m_parent still points at the same object after the RunFolder is moved.
    auto ownParent = std::make_unique<ProvenFolder>(std::move(*parent));
    // Held to look into only while the run goes on: a handle with delete access would refuse every open
    // that shares no deletion, the viewer's among them.
    std::optional<ProvenFolder> held = ProvenFolder::In(*ownParent, name, FolderUse::Look, error);
    if (!held)
        return std::nullopt;
    // Taken before the move below: arguments are initialized in no fixed order, so ownParent could
    // already be empty there.
    const ProvenFolder& parentHeld = *ownParent;
    std::optional<RunFolder> run(RunFolder(std::move(ownParent), parentHeld, name, path, std::move(*held)));
    run->m_path = *made;
    run->m_destination = *made;
    fw::AppendSeparator(run->m_destination);
    run->m_marker.Create(*run->m_folder);
    return run;
}

std::optional<RunFolder> RunFolder::Adopt(
    const ProvenFolder& parent, const std::wstring& name, const std::wstring& path, DWORD& error)
{
    std::optional<ProvenFolder> held = ProvenFolder::In(parent, name, FolderUse::Look, error);
    if (!held)
        return std::nullopt;
    return RunFolder(nullptr, parent, name, path, std::move(*held));
}

bool RunFolder::Delete(FolderDeletion& deletion)
{
    if (m_leftToNextRun)
        return false;
    if (!m_deleted) {
        DWORD error = 0;
        std::optional<ProvenFolder> folder
            = ProvenFolder::Again(*m_parent, m_name, *m_folder, FolderUse::Delete, error);
        // Again needs the held folder, so it is let go only now; from here Held() must not be
        // called.
        m_folder.reset();
        if (!folder) {
            m_deleted = IsGone(error) || deletion.Kept(m_widePath, error);
            return *m_deleted;
        }
        const bool restGone = deletion.ContentsBut(*m_parent, m_name, *folder, m_widePath, RunMarkerName());
        m_marker.Release();
        // When something stayed, Tree is skipped: the marker file and the folder remain, and later
        // calls get the stored false.
        m_deleted = restGone && deletion.Tree(*m_parent, m_name, std::move(*folder), m_widePath);
    }
    return *m_deleted;
}
