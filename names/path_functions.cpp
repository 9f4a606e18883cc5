#include "names/path_functions.h"

#include "base/mbcs.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace {

using fw::mbcs::kMaxWalk;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Index just after the last separator of `path` (0 when there is none).
int AfterLastSeparator(const char* path)
{
    int after = 0;
    int i = 0;
    for (int steps = 0; path[i] != '\0' && steps < kMaxWalk; ++steps) {
        if (IsSeparator(path[i]))
            after = i + 1;
        i += static_cast<int>(fw::mbcs::CharLength(path + i));
    }
    return after;
}

// Where the folder walk of an absolute path starts, or -1 for a path that is not absolute.
int FolderWalkStart(const char* path)
{
    if (path[0] == '\\' && path[1] == '\\')
        return 2;
    if (IsLetter(path[0]) && path[1] == ':' && path[2] == '\\')
        return 3;
    return -1;
}

bool MakeFolder(const char* folder)
{
    if (IsFolder(folder))
        return true;
    if (::CreateDirectoryA(folder, nullptr))
        return true;
    // Another thread may create the same folder between the test and the call. The reason of a real
    // failure is kept for the caller.
    const DWORD error = ::GetLastError();
    if (IsFolder(folder))
        return true;
    ::SetLastError(error);
    return false;
}

} // namespace

bool CreatePathFolders(const char* path)
{
    if (!path)
        return false;
    const int start = FolderWalkStart(path);
    if (start < 0)
        return false;
    std::string copy(path);
    int i = start;
    for (int steps = 0; copy[i] != '\0' && steps < kMaxWalk; ++steps) {
        const char c = copy[i];
        if (IsSeparator(c)) {
            copy[i] = '\0';
            if (!MakeFolder(copy.c_str()))
                return false;
            copy[i] = c;
        }
        i += static_cast<int>(fw::mbcs::CharLength(copy.c_str() + i));
    }
    return true;
}

CString GetFileNamePart(const char* path) { return CString(path + AfterLastSeparator(path)); }

CString GetFolderPart(const char* path) { return CString(path, AfterLastSeparator(path)); }

bool IsFolder(const char* path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

CString GetCommonFolder(const CStringArray& paths)
{
    CString accumulated;
    for (int i = 0; i < paths.GetSize(); ++i) {
        NarrowCommonFolder(accumulated, paths[i]);
        // Nothing shared: a later path must not seed the folder again.
        if (accumulated.IsEmpty())
            break;
    }
    return accumulated;
}

void NarrowCommonFolder(CString& accumulated, const char* path)
{
    if (accumulated.IsEmpty()) {
        accumulated = GetFolderPart(path);
        return;
    }
    const char* folder = accumulated.GetString();
    int cut = 0;
    int i = 0;
    while (folder[i] != '\0' && path[i] != '\0' && i < kMaxWalk) {
        const int length = static_cast<int>(fw::mbcs::CharLength(folder + i));
        if (std::string_view(folder + i, length) != std::string_view(path + i, length))
            break;
        if (IsSeparator(folder[i]))
            cut = i + 1;
        i += length;
    }
    accumulated = accumulated.Left(cut);
}
