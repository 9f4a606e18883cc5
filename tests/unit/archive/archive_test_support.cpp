#include "archive_test_support.h"

#include "base/files.h"
#include "base/unique_handle.h"

#include <algorithm>
#include <stdexcept>

namespace archive_test {

namespace {

// The parts are joined as they stand, so `root` needs its closing backslash, and `relative` is
// empty or ends with one.
void CollectTree(const CString& root, const CString& relative, std::vector<std::string>& out)
{
    CFileFind finder;
    bool more = finder.FindFile(root + relative + "*");
    while (more) {
        // MFC fills in the finder's details only here and returns zero already for the last match,
        // which the body must still handle.
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        const CString name = relative + finder.GetFileName();
        if (finder.IsDirectory()) {
            out.push_back((name + "\\").str());
            CollectTree(root, name + "\\", out);
        } else {
            out.push_back(name.str());
        }
    }
}

} // namespace

std::vector<std::string> ListTree(const char* folder)
{
    // A folder that is not there is no empty tree: a test comparing with "nothing extracted" would pass.
    const DWORD attributes = ::GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw std::runtime_error(std::string("no folder to list: ") + folder);
    std::vector<std::string> out;
    CollectTree(folder, "", out);
    std::sort(out.begin(), out.end());
    return out;
}

std::string FullPathOf(const char* path)
{
    char full[MAX_PATH];
    const DWORD length = ::GetFullPathNameA(path, sizeof(full), full, nullptr);
    // On success the length leaves out the terminator; for a buffer too small it is the size
    // needed, more than 260 here.
    if (length == 0 || length >= sizeof(full))
        throw std::runtime_error(std::string("no full path for ") + path);
    return std::string(full, length);
}

FILETIME UniversalFromLocal(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME local {};
    local.wYear = year;
    local.wMonth = month;
    local.wDay = day;
    local.wHour = hour;
    local.wMinute = minute;
    local.wSecond = second;
    FILETIME localTime {};
    FILETIME universal {};
    ::SystemTimeToFileTime(&local, &localTime);
    ::LocalFileTimeToFileTime(&localTime, &universal);
    return universal;
}

void SetTimes(const char* path, const FILETIME& time)
{
    // Backup semantics let CreateFile open a folder as well as a file.
    const fw::UniqueFileHandle h(::CreateFileA(path, FILE_WRITE_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h || !::SetFileTime(h.Get(), &time, &time, &time))
        throw std::runtime_error(std::string("cannot set times of ") + path);
}

} // namespace archive_test
