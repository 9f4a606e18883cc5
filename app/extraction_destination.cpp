#include "app/extraction_destination.h"

#include "base/mbcs.h"
#include "base/resources.h"
#include "framework/winapp.h"
#include "framework/wnd.h"
#include "res/resource.h"

#include <shlobj.h>

namespace {

constexpr int kFileSystemNameLength = 128;
// BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE
constexpr UINT kChooserFlags = 0x41;

// The application's main window, else the thread's active one. Before the progress dialog exists the
// launcher has neither: then the chooser has no owner.
HWND ChooserOwner()
{
    const CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
        return app->m_pMainWnd->m_hWnd;
    return ::GetActiveWindow();
}

} // namespace

bool HasRoomForExtraction(const CString& folder, std::uint64_t requiredBytes)
{
    if (::GetDriveTypeA(folder) != DRIVE_FIXED)
        return false;
    ULARGE_INTEGER freeToCaller {};
    if (::GetDiskFreeSpaceExA(folder, &freeToCaller, nullptr, nullptr)
        && freeToCaller.QuadPart < requiredBytes)
        return false;
    char fileSystem[kFileSystemNameLength] = {};
    if (!::GetVolumeInformationA(
            folder, nullptr, 0, nullptr, nullptr, nullptr, fileSystem, kFileSystemNameLength))
        return true;
    return ::lstrcmpiA(fileSystem, "NTFS") == 0;
}

int CALLBACK BrowseCallback(HWND chooser, UINT message, LPARAM, LPARAM callerData)
{
    if (message == BFFM_INITIALIZED)
        ::SendMessageA(chooser, BFFM_SETSELECTIONA, TRUE, callerData);
    return 0;
}

bool BrowseForExtractionFolder(CString title, CString& folder)
{
    char initial[MAX_PATH] = {};
    char chosen[MAX_PATH] = {};
    ::lstrcpynA(initial, folder, MAX_PATH);

    BROWSEINFOA info {};
    info.hwndOwner = ChooserOwner();
    info.pszDisplayName = chosen;
    info.lpszTitle = title;
    info.ulFlags = kChooserFlags;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(initial);

    LPITEMIDLIST item = ::SHBrowseForFolderA(&info);
    if (!item)
        return false;
    wchar_t path[MAX_PATH] = {};
    const BOOL converted = ::SHGetPathFromIDListW(item, path);
    ::CoTaskMemFree(item);
    if (!converted)
        return false;
    folder = fw::AnsiPath(path).value_or(CString());
    return true;
}

bool AskForExtractionFolder(const CString& proposal, std::uint64_t requiredBytes, CString& chosen)
{
    for (;;) {
        // A refused choice is not proposed again: every pass starts from the proposal.
        CString folder = proposal;
        const CString title = LoadResourceString(IDS_CHOOSE_DESTINATION);
        if (!BrowseForExtractionFolder(title, folder))
            return false;
        // A folder no narrow call can name is refused like one without room: the user picks another.
        if (!folder.IsEmpty() && HasRoomForExtraction(folder, requiredBytes)) {
            chosen = folder;
            return true;
        }
        AfxMessageBox(IDS_DESTINATION_UNUSABLE, MB_OK);
    }
}
