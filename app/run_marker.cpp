/*
 * Marks a run's extraction folder with a file held open, and judges and deletes folders by that
 * file. Deletion empties the folder around the marker before the marker itself goes. The checks
 * open the marker relative to a ProvenFolder's handle, not by a path.
 */
#include "app/run_marker.h"

#include "app/folder_tree.h"
#include "app/launch_names.h"
#include "app/launch_paths.h"
#include "framework/long_path.h"
#include "framework/mbcs.h"

#include <windows.h>

#include <optional>

namespace {

CString MarkerIn(const CString& folder) { return fw::JoinPath(folder, kRunMarkerName); }

const std::wstring& MarkerName()
{
    static const std::wstring name = fw::WideFromAnsi(kRunMarkerName);
    return name;
}

} // namespace

bool RunMarker::Create(const CString& folder)
{
    // Readers may look; no one may delete, rename or write it while this run holds it.
    m_file.Reset(::CreateFileA(MarkerIn(folder), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
        CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
    return m_file.IsValid();
}

bool DeleteRunFolder(FolderDeletion& deletion, const CString& folder, RunMarker* heldMarker)
{
    const bool restGone = deletion.ContentsBut(folder, kRunMarkerName);
    // The hold shares no delete access, so Tree could not remove the marker under it. It is let go
    // even when something stayed, so that a later run sees the folder as ended.
    if (heldMarker)
        heldMarker->Release();
    return restGone && deletion.Tree(folder);
}

bool DeleteRunFolder(
    FolderDeletion& deletion, const ProvenFolder& parent, const std::wstring& name, const std::wstring& path)
{
    return deletion.ContentsBut(parent, name, path, MarkerName()) && deletion.Tree(parent, name, path);
}

bool CarriesRunMarker(const ProvenFolder& folder)
{
    DWORD error = 0;
    // A failure that IsGone does not accept counts as a marker present.
    return OpenInFolder(folder.Handle(), MarkerName(), FILE_READ_ATTRIBUTES,
               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, error)
        || !IsGone(error);
}

bool IsEndedRunFolder(const ProvenFolder& folder)
{
    // Asking for delete access fails with a sharing violation while the owner holds the marker.
    DWORD error = 0;
    const fw::UniqueFileHandle marker
        = OpenInFolder(folder.Handle(), MarkerName(), DELETE | FILE_READ_ATTRIBUTES, 0, error);
    std::wstring place;
    DWORD attributes = 0;
    // Opening is not enough: the file must really lie in this folder under the marker's name, and
    // be neither a directory nor a reparse point.
    return marker && QuerySystemPlace(marker.Get(), place)
        && LiesDirectlyIn(place, folder.Place(), MarkerName()) && QueryAttributes(marker.Get(), attributes)
        && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

bool IsEndedRunFolder(const CString& folder)
{
    DWORD error = 0;
    // A folder that cannot be proven counts as not ended.
    const std::optional<ProvenFolder> proven = ProvenFolder::LookAt(fw::ExtendedLengthPath(folder), error);
    return proven && IsEndedRunFolder(*proven);
}
