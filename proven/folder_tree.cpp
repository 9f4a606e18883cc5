#include "proven/folder_tree.h"

#include "base/long_path.h"
#include "base/mbcs.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kRemoveAttempts = 10;
constexpr DWORD kPauseBeforeLastAttemptMs = 10;
// Often enough to catch a scanner's release soon, rarely enough to leave it the processor.
constexpr DWORD kHeldFilePauseMs = 50;
// From this many entries on a tree's files are shared out between the deletion's threads.
constexpr int kSharedFromEntries = 64;

// What a file is opened with: proven, cleared of its read-only attribute and deleted through this handle.
constexpr ACCESS_MASK kEntryAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
constexpr ULONG kEntrySharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// What the system answers for a file another program holds open: without delete sharing, or (a running
// program's file, a file being deleted) with its image or a pending deletion.
bool IsHeld(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED; }

// A folder that was just emptied may still be held briefly by a scanner or an indexer.
bool RemoveEmptiedFolder(HANDLE folder)
{
    for (int attempt = 1; attempt <= kRemoveAttempts; ++attempt) {
        if (attempt == kRemoveAttempts)
            ::Sleep(kPauseBeforeLastAttemptMs);
        if (DeleteByHandle(folder))
            return true;
    }
    return false;
}

} // namespace

// One tree's deletion. The tree is listed depth first through its folders' handles; the entries listed
// are deleted in batches on the deletion's threads, and after each batch every folder whose listing ended
// and whose contents all went is removed and let go: however large the tree, only a bounded number of
// folders is held open at once. The names of a batch share one buffer, not one allocation each.
class FolderDeletion::TreeRun {
public:
    TreeRun(FolderDeletion& deletion, const ProvenFolder& parent, const std::wstring& name, ProvenFolder root,
        const std::wstring& path, bool removeRoot)
        : m_deletion(deletion)
        , m_parent(parent)
        , m_rootName(name)
        , m_removeRoot(removeRoot)
    {
        m_folders.push_back({ std::move(root), -1, path, path.size() - name.size() });
    }

    // Deletes everything below the root but its entry named keep, and the root when asked to. True when
    // nothing stays.
    bool Go(const std::wstring& keep)
    {
        Walk(0, keep);
        DeleteBatch();
        return !m_folders[0].stays;
    }

    // The root, held still unless it was removed.
    ProvenFolder TakeRoot() { return std::move(m_folders[0].folder); }

private:
    struct Folder {
        ProvenFolder folder;
        // Index of the folder that holds it; -1 for the root.
        int parent;
        std::wstring path;
        // Where its name starts in path.
        std::size_t nameAt;
        bool stays = false;
        // Its listing, and its sub-folders' listings, ended.
        bool listed = false;
        bool closed = false;
    };
    struct Entry {
        int folder;
        std::size_t nameAt;
    };

    // Enough entries that the threads share out many at a time; few enough folders that the handles held
    // cost the system little (and stay far below a process's open-file limit under Wine).
    static constexpr std::size_t kBatchEntries = 4096;
    static constexpr int kOpenFolders = 256;

    // Lists the folder at index and everything below it, but an entry of the root named keep. Links are
    // listed as entries; nothing behind them is listed. A folder that cannot be proven stays.
    void Walk(int index, const std::wstring& keep)
    {
        std::vector<std::wstring> folders;
        const DWORD listing
            = ListFolder(m_folders[index].folder.Handle(), [&](const std::wstring& name, DWORD attributes) {
                  if (!keep.empty() && IsSameName(name, keep))
                      return;
                  if (IsPlainFolder(attributes)) {
                      folders.push_back(name);
                      return;
                  }
                  m_entries.push_back({ index, m_names.size() });
                  m_names.insert(m_names.end(), name.c_str(), name.c_str() + name.size() + 1);
              });
        if (listing != ERROR_SUCCESS)
            Stays(index, m_folders[index].path, listing);
        for (const std::wstring& name : folders) {
            // A batch is deleted between two listings, never during one.
            if (m_entries.size() >= kBatchEntries || m_open >= kOpenFolders)
                DeleteBatch();
            const std::wstring path = fw::JoinPath(m_folders[index].path, name);
            DWORD error = 0;
            std::optional<ProvenFolder> folder = ProvenFolder::In(
                m_folders[index].folder, name, FolderUse::Delete, error, m_deletion.m_query);
            if (!folder) {
                if (!IsGone(error))
                    Stays(index, path, error);
                continue;
            }
            m_folders.push_back({ std::move(*folder), index, path, path.size() - name.size() });
            ++m_open;
            Walk(static_cast<int>(m_folders.size()) - 1, {});
        }
        m_folders[index].listed = true;
    }

    // Something at path in the folder at index stays, and so does that folder.
    void Stays(int index, const std::wstring& path, DWORD error)
    {
        m_deletion.Kept(path, error);
        m_folders[index].stays = true;
    }

    // Deletes the entries listed so far, then removes the folders whose listing ended, the deepest first: a
    // folder is tried only once everything in it was. An entry that stays does not keep the others: each run
    // extracts into a fresh folder, so no later run would delete what this one left.
    void DeleteBatch()
    {
        const int count = static_cast<int>(m_entries.size());
        std::vector<DWORD> errors(static_cast<std::size_t>(count));
        const int threads = m_deletion.m_threads;
#pragma omp parallel for schedule(dynamic, 16)                                                               \
    num_threads(threads) if (threads > 1 && count >= kSharedFromEntries)
        for (int i = 0; i < count; ++i)
            errors[i] = DeleteListed(m_entries[i]);
        KeepVanishedThatStayListed(errors);
        // In the order the listing met them, so that the first entry named is the first that stayed.
        for (int i = 0; i < count; ++i)
            if (errors[i])
                Stays(m_entries[i].folder,
                    fw::JoinPath(m_folders[m_entries[i].folder].path, std::wstring(NameOf(m_entries[i]))),
                    errors[i]);
        m_entries.clear();
        m_names.clear();

        // Every folder comes after the folder that holds it: backwards, the deepest come first.
        for (int i = static_cast<int>(m_folders.size()) - 1; i >= 0; --i) {
            Folder& folder = m_folders[i];
            if (!folder.listed || folder.closed)
                continue;
            const bool held = folder.parent >= 0;
            DWORD error = 0;
            const bool removed = !folder.stays && (held || m_removeRoot);
            if (removed && !m_deletion.EmptiedFolder(folder.folder, error))
                Stays(i, folder.path, error);
            // A removed folder goes once its handle closes; a root that stays is held on.
            if (removed || held)
                folder.folder.Close();
            folder.closed = true;
            --m_open;
            if (removed && !folder.stays && StillThere(folder, error))
                Stays(i, folder.path, error);
            if (folder.stays && held)
                m_folders[folder.parent].stays = true;
        }
    }

    std::wstring_view NameOf(const Entry& entry) const
    {
        return std::wstring_view(m_names.data() + entry.nameAt);
    }

    // 0 once the entry is gone, else why it is not. Runs on the deletion's threads: nothing is thrown out.
    DWORD DeleteListed(const Entry& entry) const noexcept
    {
        try {
            DWORD error = 0;
            if (m_deletion.Entry(m_folders[entry.folder].folder, NameOf(entry), error))
                return 0;
            return error ? error : ERROR_GEN_FAILURE;
        } catch (...) {
            return ERROR_NOT_ENOUGH_MEMORY;
        }
    }

    // An entry the open said is not there went only if its folder no longer lists it: a name the open
    // does not reach as listed stays, and says so.
    void KeepVanishedThatStayListed(std::vector<DWORD>& errors) const
    {
        std::vector<int> relisted;
        for (std::size_t i = 0; i < errors.size(); ++i) {
            if (!IsGone(errors[i]))
                continue;
            const int folder = m_entries[i].folder;
            if (std::find(relisted.begin(), relisted.end(), folder) == relisted.end())
                relisted.push_back(folder);
        }
        for (const int folder : relisted) {
            std::vector<std::wstring> listed;
            const DWORD listing = ListFolder(m_folders[folder].folder.Handle(),
                [&](const std::wstring& name, DWORD) { listed.push_back(name); });
            for (std::size_t i = 0; i < errors.size(); ++i) {
                if (m_entries[i].folder != folder || !IsGone(errors[i]))
                    continue;
                const std::wstring_view name = NameOf(m_entries[i]);
                const bool stillListed = listing != ERROR_SUCCESS
                    || std::any_of(listed.begin(), listed.end(),
                        [&](const std::wstring& other) { return IsSameName(other, name); });
                errors[i] = stillListed ? errors[i] : 0;
            }
        }
    }

    // A folder whose removal the system accepted may still be there after its handle closed: another
    // program holds it open with full sharing, or (under Wine) it was not empty. It then stays.
    bool StillThere(const Folder& folder, DWORD& error) const
    {
        const HANDLE parent
            = folder.parent >= 0 ? m_folders[folder.parent].folder.Handle() : m_parent.Handle();
        const std::wstring_view name = folder.parent >= 0
            ? std::wstring_view(folder.path).substr(folder.nameAt)
            : std::wstring_view(m_rootName);
        const fw::UniqueFileHandle again = OpenInFolder(parent, name, FILE_READ_ATTRIBUTES,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, error);
        if (!again && IsGone(error))
            return false;
        // Windows refuses to open a folder whose deletion is pending; Wine opens it.
        if (again)
            error = ERROR_DIR_NOT_EMPTY;
        return true;
    }

    FolderDeletion& m_deletion;
    // The root's parent, and the root's name in it.
    const ProvenFolder& m_parent;
    const std::wstring m_rootName;
    const bool m_removeRoot;
    std::vector<Folder> m_folders;
    // The folders held open, the root among them.
    int m_open = 1;
    std::vector<Entry> m_entries;
    std::vector<wchar_t> m_names;
};

bool DeleteFolderTree(const CString& folder) { return FolderDeletion().Tree(folder); }

FolderDeletion::FolderDeletion(int threads, PlaceQuery query)
    : m_giveUpAt(::GetTickCount64() + kPatienceMs)
    , m_threads(std::max(threads, 1))
    , m_query(query)
{
}

bool FolderDeletion::Tree(const CString& folder)
{
    const std::wstring path = fw::ExtendedLengthPath(folder);
    std::wstring parentPath;
    std::wstring name;
    if (path.empty() || !SplitLastName(path, parentPath, name))
        return Kept(path.empty() ? fw::WideFromAnsi(folder) : path, ERROR_INVALID_NAME);
    DWORD error = 0;
    const std::optional<ProvenFolder> parent = ProvenFolder::AtPath(parentPath, error, m_query);
    if (!parent)
        return IsGone(error) || Kept(path, error);
    std::optional<ProvenFolder> root = ProvenFolder::In(*parent, name, FolderUse::Delete, error, m_query);
    if (!root)
        return IsGone(error) || Kept(path, error);
    return Tree(*parent, name, std::move(*root), path);
}

bool FolderDeletion::Tree(
    const ProvenFolder& parent, const std::wstring& name, ProvenFolder folder, const std::wstring& path)
{
    return Remove(parent, name, folder, path, {}, true);
}

bool FolderDeletion::ContentsBut(const ProvenFolder& parent, const std::wstring& name, ProvenFolder& folder,
    const std::wstring& path, const std::wstring& keep)
{
    return Remove(parent, name, folder, path, keep, false);
}

bool FolderDeletion::Remove(const ProvenFolder& parent, const std::wstring& name, ProvenFolder& folder,
    const std::wstring& path, const std::wstring& keep, bool removeFolder)
{
    TreeRun run(*this, parent, name, std::move(folder), path, removeFolder);
    const bool gone = run.Go(keep);
    folder = run.TakeRoot();
    return gone;
}

bool FolderDeletion::Entry(const ProvenFolder& folder, std::wstring_view name, DWORD& error) const
{
    for (;;) {
        const fw::UniqueFileHandle entry
            = OpenInFolder(folder.Handle(), name, kEntryAccess, kEntrySharing, error);
        std::wstring place;
        if (!entry) {
            // Gone, or a name the open does not reach: the listing tells which.
            if (IsGone(error))
                return false;
        } else if (!m_query(entry.Get(), place)) {
            error = ::GetLastError();
            return false;
        } else if (!LiesDirectlyIn(place, folder.Place(), name)) {
            // A link the platform resolved: what it leads to is not the run's.
            error = kErrorStoppedOnLink;
            return false;
        } else if (DeleteByHandle(entry.Get())) {
            // A link Windows opened as itself goes as a file does; so would an empty folder made in a file's
            // place since the listing, which is the run's all the same.
            return true;
        } else {
            error = ::GetLastError();
        }
        if (!IsHeld(error) || !WaitForHold())
            return false;
    }
}

bool FolderDeletion::EmptiedFolder(const ProvenFolder& folder, DWORD& error) const
{
    std::wstring now;
    if (!m_query(folder.Handle(), now)) {
        error = ::GetLastError();
        return false;
    }
    if (!IsSamePlace(now, folder.Place())) {
        error = kErrorStoppedOnLink;
        return false;
    }
    if (RemoveEmptiedFolder(folder.Handle()))
        return true;
    error = ::GetLastError();
    return false;
}

bool FolderDeletion::Kept(const std::wstring& path, DWORD error)
{
    if (m_firstKept.empty()) {
        m_firstKept = fw::ReportedPath(path);
        m_firstKeptError = error;
    }
    return false;
}

bool FolderDeletion::WaitForHold() const
{
    const ULONGLONG now = ::GetTickCount64();
    if (now >= m_giveUpAt)
        return false;
    ::Sleep(static_cast<DWORD>(std::min<ULONGLONG>(kHeldFilePauseMs, m_giveUpAt - now)));
    return true;
}
