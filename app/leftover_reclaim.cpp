#include "app/leftover_reclaim.h"

#include "app/folder_tree.h"
#include "app/launch_names.h"
#include "app/launch_paths.h"
#include "app/run_marker.h"
#include "framework/cstring.h"
#include "framework/files.h"
#include "framework/unique_handle.h"

#include <windows.h>

#include <memory>
#include <utility>

namespace {

constexpr char kChosenFoldersKey[] = "Software\\OFViewOpen\\ChosenFolders";
// Small leftovers are gone before the run goes on; a huge one does not hold its progress dialog up.
constexpr DWORD kForegroundWaitMs = 1000;

struct ReclaimWork {
    CString temporaryFolder;
    CStringArray chosenFolders;
};

// base itself, or base followed by "-" and a number: the names the launcher gives its folders.
bool IsExtractionFolderName(const CString& name, const char* base)
{
    const CString head(base);
    if (name.Left(head.GetLength()).CompareNoCase(head) != 0)
        return false;
    const CString tail = name.Mid(head.GetLength());
    if (tail.IsEmpty())
        return true;
    if (tail.GetLength() < 2 || tail.GetAt(0) != '-')
        return false;
    for (int i = 1; i < tail.GetLength(); ++i)
        if (tail.GetAt(i) < '0' || tail.GetAt(i) > '9')
            return false;
    return true;
}

// Deletes the ended runs' folders named after base in parent. True when a folder of a run stays there
// (a live run's, or one whose deletion left its marker).
bool ReclaimIn(FolderDeletion& deletion, CString parent, const char* base)
{
    AppendSeparator(parent);
    CStringArray candidates;
    CFileFind find;
    for (bool more = find.FindFile(parent + base + "*"); more;) {
        more = find.FindNextFile();
        if (find.IsDirectory() && !find.IsDots() && IsExtractionFolderName(find.GetFileName(), base))
            candidates.Add(find.GetFilePath());
    }
    find.Close();
    bool runFolderStays = false;
    for (int i = 0; i < candidates.GetSize(); ++i) {
        const CString& folder = candidates[i];
        if (IsEndedRunFolder(folder))
            DeleteRunFolder(deletion, folder, nullptr);
        if (CarriesRunMarker(folder))
            runFolderStays = true;
    }
    return runFolderStays;
}

fw::UniqueRegistryKey OpenChosenFoldersKey(REGSAM access)
{
    HKEY key = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, kChosenFoldersKey, 0, nullptr, 0, access, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return {};
    return fw::UniqueRegistryKey(key);
}

void ForgetChosenFolder(const CString& folder)
{
    if (const auto key = OpenChosenFoldersKey(KEY_SET_VALUE))
        ::RegDeleteValueA(key.Get(), folder);
}

void Reclaim(const ReclaimWork& work)
{
    // One patience for all: folders still held (a helper that runs for hours) keep no run waiting long.
    FolderDeletion deletion;
    ReclaimIn(deletion, work.temporaryFolder, kExtractionFolderName);
    for (int i = 0; i < work.chosenFolders.GetSize(); ++i)
        if (!ReclaimIn(deletion, work.chosenFolders[i], kChosenExtractionFolderName))
            ForgetChosenFolder(work.chosenFolders[i]);
}

DWORD WINAPI ReclaimThreadProc(LPVOID parameter)
{
    const std::unique_ptr<ReclaimWork> work(static_cast<ReclaimWork*>(parameter));
    try {
        Reclaim(*work);
    } catch (...) {
        // Reclaiming is a courtesy to the disk: a failure never concerns the run.
    }
    return 0;
}

} // namespace

fw::Worker ReclaimLeftovers(const CString& temporaryFolder)
{
    auto work = std::make_unique<ReclaimWork>(ReclaimWork { temporaryFolder, RememberedChosenFolders() });
    fw::Worker worker(ReclaimThreadProc, work.get());
    // Without a thread the leftovers wait for the next run: they never hold this one up.
    if (!worker.Started())
        return {};
    work.release();
    worker.Wait(kForegroundWaitMs);
    return worker;
}

void RememberChosenFolder(const CString& folder)
{
    if (const auto key = OpenChosenFoldersKey(KEY_SET_VALUE))
        ::RegSetValueExA(key.Get(), folder, 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
}

CStringArray RememberedChosenFolders()
{
    CStringArray folders;
    const auto key = OpenChosenFoldersKey(KEY_QUERY_VALUE);
    char name[MAX_PATH];
    for (DWORD index = 0; key; ++index) {
        DWORD length = MAX_PATH;
        if (::RegEnumValueA(key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr)
            != ERROR_SUCCESS)
            break;
        folders.Add(CString(name, static_cast<int>(length)));
    }
    return folders;
}
