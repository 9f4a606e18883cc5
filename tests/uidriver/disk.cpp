/*
 * Wraps the ANSI file calls of Windows for tests, mostly turning a failure into an exception with
 * the path and the system's error text. Listing and removal both recurse through one directory
 * walk and descend only into folders that are not reparse points, so what a link points at is
 * neither listed nor deleted. The scratch folder claims an unused name when it is made and hands
 * its tree to the recursive removal when it goes. Questions about existence or content answer
 * through the return value instead of throwing.
 */
#include "disk.h"

#include "last_error.h"
#include "text_encoding.h"

#include "base/unique_handle.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace uidriver {

namespace {

// Call this straight after the call that failed: the text comes from GetLastError, which a later
// system call may overwrite.
[[noreturn]] void Fail(const std::string& what, const std::string& path)
{
    throw std::runtime_error(what + " " + path + ": " + LastErrorText());
}

bool IsDotOrDotDot(const char* name)
{
    // The tests stop at the first mismatch, so no byte past the terminator is read. "..a" fails at
    // name[2] and counts as an ordinary entry.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Calls visit for each entry of folder except "." and "..".
void ForEachEntry(const std::string& folder, const std::function<void(const WIN32_FIND_DATAA&)>& visit)
{
    WIN32_FIND_DATAA data;
    fw::UniqueFindHandle find(::FindFirstFileA((folder + "\\*").c_str(), &data));
    // A folder that cannot be searched counts as one without entries; a caller that must tell the
    // two apart checks beforehand, as ListTree does.
    if (!find)
        return;
    do {
        if (IsDotOrDotDot(data.cFileName))
            continue;
        // '?' is never part of a name: the code page cannot spell this one, its short name reaches it.
        if (std::strchr(data.cFileName, '?') && data.cAlternateFileName[0])
            ::lstrcpynA(data.cFileName, data.cAlternateFileName, MAX_PATH);
        visit(data);
    } while (::FindNextFileA(find.Get(), &data));
}

// A link to a folder carries both attributes, so it is a folder to the system but false here,
// which keeps the recursions from leaving the tree.
bool IsRealFolder(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void ListInto(const std::string& folder, const std::string& prefix, std::vector<std::string>& out)
{
    ForEachEntry(folder, [&](const WIN32_FIND_DATAA& entry) {
        const bool isFolder = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        const std::string relative = prefix + entry.cFileName;
        // With prefix "a\" the folder "b" is listed as "a\b\", and its own entries then get "a\b\"
        // as their prefix. A link to a folder gets the backslash too.
        out.push_back(isFolder ? relative + '\\' : relative);
        if (IsRealFolder(entry.dwFileAttributes))
            ListInto(folder + '\\' + entry.cFileName, relative + '\\', out);
    });
}

} // namespace

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    // Shared by all objects in the process, while the process id keeps parallel processes apart:
    // process 1234 tries "e2e-1234-0", then "e2e-1234-1".
    static std::atomic<unsigned> counter { 0 };
    char temp[MAX_PATH];
    if (!::GetTempPathA(sizeof(temp), temp))
        Fail("GetTempPath", "");
    // GetTempPath ends with a separator.
    for (;;) {
        path_
            = temp + prefix + '-' + std::to_string(::GetCurrentProcessId()) + '-' + std::to_string(counter++);
        if (::CreateDirectoryA(path_.c_str(), nullptr))
            return;
        // Only a name already taken, such as a leftover of an earlier process with the same id, is
        // worth another number; other errors would make the loop run forever.
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            Fail("CreateDirectory", path_);
    }
}

ScratchFolder::~ScratchFolder()
{
    // An exception leaving a destructor would end the whole test process.
    try {
        RemoveTree(path_);
    } catch (const std::exception&) {
        // A file still open by a program that was killed: the folder stays in the temporary folder.
    }
}

std::string FullPath(const std::string& path)
{
    char full[MAX_PATH * 2];
    const DWORD length = ::GetFullPathNameA(path.c_str(), sizeof(full), full, nullptr);
    // When the buffer is too small the call returns the size it needs instead of 0, so both
    // results mean failure.
    if (length == 0 || length >= sizeof(full))
        Fail("GetFullPathName", path);
    return std::string(full, length);
}

std::string ParentFolder(const std::string& path)
{
    char full[MAX_PATH * 2];
    char* name = nullptr;
    const DWORD length = ::GetFullPathNameA(path.c_str(), sizeof(full), full, &name);
    if (length == 0 || length >= sizeof(full))
        Fail("GetFullPathName", path);
    if (!name)
        return std::string(full, length); // a drive's root is its own parent
    // The byte before the name is its separator; a drive's root ("C:\\") keeps it.
    const auto size = static_cast<std::size_t>(name - full);
    // For "C:\a\b" the name starts at 5, so 4 characters remain: "C:\a". For "C:\a" it starts at 3
    // and all 3 stay: "C:\".
    return std::string(full, size > 3 ? size - 1 : size);
}

std::string FileName(const std::string& path)
{
    char full[MAX_PATH * 2];
    char* name = nullptr;
    const DWORD length = ::GetFullPathNameA(path.c_str(), sizeof(full), full, &name);
    if (length == 0 || length >= sizeof(full))
        Fail("GetFullPathName", path);
    // A path that ends in a backslash has no last component: the call leaves name null and the
    // result is empty.
    return name ? name : "";
}

std::string MakeFolderWide(const std::wstring& folder)
{
    if (!::CreateDirectoryW(folder.c_str(), nullptr))
        Fail("CreateDirectoryW", AnsiFromWide(folder));
    const std::string spelling = AnsiFromWide(folder);
    // The code page replaces characters it lacks, so only a spelling that converts back to the
    // same wide path really names this folder.
    if (WideFromAnsi(spelling) == folder)
        return spelling;
    wchar_t shortPath[MAX_PATH];
    const DWORD length = ::GetShortPathNameW(folder.c_str(), shortPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        Fail("GetShortPathNameW", spelling);
    const std::string shortSpelling = AnsiFromWide(std::wstring(shortPath, length));
    // A volume without short names gives the long name back, so the result has to pass the same
    // round trip.
    if (WideFromAnsi(shortSpelling) != std::wstring(shortPath, length))
        throw std::runtime_error("no short name the code page can spell: " + shortSpelling);
    return shortSpelling;
}

void MakeFolders(const std::string& folder)
{
    // The shell call makes missing parents too but wants an absolute path. It returns its error
    // code, so the message below uses that and not GetLastError.
    const int result = ::SHCreateDirectoryExA(nullptr, FullPath(folder).c_str(), nullptr);
    if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS && result != ERROR_FILE_EXISTS)
        throw std::runtime_error("cannot make the folder " + folder + ": error " + std::to_string(result));
}

void RemoveTree(const std::string& path)
{
    // A path that is already gone counts as removed.
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    // Neither DeleteFile nor RemoveDirectory removes something marked read-only.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        ::SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (!::DeleteFileA(path.c_str()))
            Fail("DeleteFile", path);
        return;
    }
    // RemoveDirectory takes only an empty folder, so the entries go first. A link to a folder
    // skips this step, and the call below removes just the link.
    if (IsRealFolder(attributes))
        ForEachEntry(path, [&](const WIN32_FIND_DATAA& entry) { RemoveTree(path + '\\' + entry.cFileName); });
    if (!::RemoveDirectoryA(path.c_str()))
        Fail("RemoveDirectory", path);
}

void CopyFileTo(const std::string& from, const std::string& to)
{
    if (!::CopyFileA(from.c_str(), to.c_str(), FALSE))
        Fail("CopyFile to " + to + " from", from);
}

std::string LongPathUtf8(const std::string& path)
{
    wchar_t longPath[MAX_PATH];
    const DWORD length = ::GetLongPathNameW(WideFromAnsi(path).c_str(), longPath, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::string() : Utf8FromWide(std::wstring(longPath, length));
}

bool FileExists(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    // Sharing for writing lets a test read a file that another program still holds open to write,
    // such as a growing log.
    fw::UniqueFileHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size {};
    if (!file || !::GetFileSizeEx(file.Get(), &size))
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips the read and returns an empty string, distinct from nullopt. A short
    // read counts as failure.
    if (!bytes.empty()
        && (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)
            || read != bytes.size()))
        return std::nullopt;
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    fw::UniqueFileHandle file(::CreateFileA(
        path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
        || written != bytes.size())
        Fail("WriteFile", path);
}

std::vector<std::string> ListTree(const std::string& root)
{
    // An empty list must mean an empty folder, not one that was deleted.
    if (!FolderExists(root))
        throw std::runtime_error("cannot list " + root + ": there is no such folder");
    std::vector<std::string> entries;
    ListInto(root, "", entries);
    // The search order depends on the file system; sorting lets tests compare whole lists.
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace uidriver
