#include "app/run_marker.h"

#include "app/folder_tree.h"
#include "app/launch_names.h"
#include "app/launch_paths.h"

#include <windows.h>

namespace {

CString MarkerIn(CString folder)
{
    AppendSeparator(folder);
    return folder + kRunMarkerName;
}

bool IsPlainFolder(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
        && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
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
    if (heldMarker)
        heldMarker->Release();
    return restGone && deletion.Tree(folder);
}

bool CarriesRunMarker(const CString& folder)
{
    return ::GetFileAttributesA(MarkerIn(folder)) != INVALID_FILE_ATTRIBUTES;
}

bool IsEndedRunFolder(const CString& folder)
{
    if (!IsPlainFolder(folder))
        return false;
    // Asking for delete access fails with a sharing violation while the owner holds the marker. The handle
    // is opened on the marker itself, never on what a link would point at.
    const fw::UniqueFileHandle marker(::CreateFileA(MarkerIn(folder), DELETE | FILE_READ_ATTRIBUTES, 0,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!marker)
        return false;
    BY_HANDLE_FILE_INFORMATION info {};
    return ::GetFileInformationByHandle(marker.Get(), &info)
        && !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}
