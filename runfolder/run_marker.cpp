#include "runfolder/run_marker.h"

#include "launch/launch_names.h"
#include "base/mbcs.h"

#include <windows.h>

bool RunMarker::Create(const ProvenFolder& folder)
{
    // Readers may look; no one may delete, rename or write it while this run holds it.
    DWORD error = 0;
    m_file = CreateFileInFolder(folder.Handle(), RunMarkerName(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ, FILE_ATTRIBUTE_HIDDEN, error);
    return m_file.IsValid();
}

const std::wstring& RunMarkerName()
{
    static const std::wstring name = fw::WideFromAnsi(kRunMarkerName);
    return name;
}

bool CarriesRunMarker(const ProvenFolder& folder)
{
    DWORD error = 0;
    return OpenInFolder(folder.Handle(), RunMarkerName(), FILE_READ_ATTRIBUTES,
               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, error)
        || !IsGone(error);
}

bool IsEndedRunFolder(const ProvenFolder& folder)
{
    // Asking for delete access fails with a sharing violation while the owner holds the marker.
    DWORD error = 0;
    const fw::UniqueFileHandle marker
        = OpenInFolder(folder.Handle(), RunMarkerName(), DELETE | FILE_READ_ATTRIBUTES, 0, error);
    std::wstring place;
    DWORD attributes = 0;
    return marker && QuerySystemPlace(marker.Get(), place)
        && LiesDirectlyIn(place, folder.Place(), RunMarkerName()) && QueryAttributes(marker.Get(), attributes)
        && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}
