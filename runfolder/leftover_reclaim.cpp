#include "runfolder/leftover_reclaim.h"

#include "proven/folder_tree.h"
#include "launch/launch_names.h"
#include "launch/launch_paths.h"
#include "runfolder/run_folder.h"
#include "runfolder/run_marker.h"
#include "base/cstring.h"
#include "base/long_path.h"
#include "base/mbcs.h"
#include "base/unique_handle.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char kChosenFoldersKey[] = "Software\\OFViewOpen\\ChosenFolders";
// Small leftovers are gone before the run goes on; a huge one does not hold its progress dialog up.
constexpr DWORD kForegroundWaitMs = 1000;

struct ReclaimWork {
    CString temporaryFolder;
    CStringArray chosenFolders;
};

// base itself, or base followed by "-" and a number: the names the launcher gives its folders.
bool IsExtractionFolderName(const std::wstring& name, const char* base)
{
    const std::wstring head = fw::WideFromAnsi(base);
    if (name.size() < head.size() || !IsSameName(std::wstring_view(name).substr(0, head.size()), head))
        return false;
    const std::wstring tail = name.substr(head.size());
    return tail.empty()
        || (tail.size() >= 2 && tail[0] == L'-'
            && std::all_of(tail.begin() + 1, tail.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }));
}

// What a folder of a run cannot be: gone, a link, a file.
bool IsNoRunFolder(DWORD error)
{
    return IsGone(error) || error == kErrorStoppedOnLink || error == ERROR_DIRECTORY;
}

// Deletes the ended runs' folders named after base in parent (at path). True when a folder of a run stays
// there (a live run's, or one whose deletion left its marker).
bool ReclaimIn(
    FolderDeletion& deletion, const ProvenFolder& parent, const std::wstring& path, const char* base)
{
    std::vector<std::wstring> candidates;
    // A folder not listed to its end may still hold a run's folder, which the listing did not reach.
    bool runFolderStays = ListFolder(parent.Handle(), [&](const std::wstring& name, DWORD attributes) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && IsExtractionFolderName(name, base))
            candidates.push_back(name);
    }) != ERROR_SUCCESS;
    for (const std::wstring& name : candidates) {
        DWORD error = 0;
        std::optional<RunFolder> folder = RunFolder::Adopt(parent, name, fw::JoinPath(path, name), error);
        if (!folder) {
            runFolderStays |= !IsNoRunFolder(error);
            continue;
        }
        if (!CarriesRunMarker(folder->Held()))
            continue;
        if (!IsEndedRunFolder(folder->Held()) || !folder->Delete(deletion))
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
    DWORD error = 0;
    const std::wstring temporary = fw::ExtendedLengthPath(work.temporaryFolder);
    if (const std::optional<ProvenFolder> folder = ProvenFolder::AtPath(temporary, error))
        ReclaimIn(deletion, *folder, temporary, kExtractionFolderName);
    for (int i = 0; i < work.chosenFolders.GetSize(); ++i) {
        const std::wstring path = fw::ExtendedLengthPath(work.chosenFolders[i]);
        const std::optional<ProvenFolder> folder = ProvenFolder::LookAt(path, error);
        // A chosen folder that is gone, or has become a link or a file, holds no run's folder any more.
        if (folder ? !ReclaimIn(deletion, *folder, path, kChosenExtractionFolderName) : IsNoRunFolder(error))
            ForgetChosenFolder(work.chosenFolders[i]);
    }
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
    fw::Worker worker(ReclaimThreadProc, work.get(), L"OFViewOpen reclaim");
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
