/*
 * Gives a test its own folder under the system's temporary path, fills it on request and removes
 * it with its contents on destruction. Setup failures throw, so a test never goes on with a
 * missing file; removal ignores errors.
 */
#include "scratch_folder.h"

#include "framework/unique_handle.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

namespace {

// Works depth first, because RemoveDirectoryA deletes empty folders only.
void RemoveTree(const CString& folder)
{
    WIN32_FIND_DATAA entry;
    const fw::UniqueFindHandle search(::FindFirstFileA(folder + "\\*", &entry));
    for (bool more = search.IsValid(); more; more = ::FindNextFileA(search.Get(), &entry)) {
        const CString name(entry.cFileName);
        if (name == "." || name == "..")
            continue;
        const CString path = folder + "\\" + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            RemoveTree(path);
        else
            ::DeleteFileA(path);
    }
    ::RemoveDirectoryA(folder);
}

} // namespace

ScratchFolder::ScratchFolder()
{
    char temporary[MAX_PATH];
    char name[MAX_PATH];
    if (::GetTempPathA(MAX_PATH, temporary) == 0 || ::GetTempFileNameA(temporary, "ofv", 0, name) == 0)
        throw std::runtime_error("no temporary name");
    // GetTempFileNameA made a file of that name; the folder takes its place.
    ::DeleteFileA(name);
    if (!::CreateDirectoryA(name, nullptr))
        throw std::runtime_error("cannot make the scratch folder");
    path_ = CString(name) + "\\";
}

ScratchFolder::~ScratchFolder()
{
    // Drops the trailing backslash of path_, since RemoveTree adds its own: "C:\t\" is passed as
    // "C:\t".
    RemoveTree(path_.Left(path_.GetLength() - 1));
}

CString ScratchFolder::AddFile(const char* name, const char* bytes)
{
    const CString path = path_ + name;
    // CREATE_NEW fails on an existing name, so adding the same file twice throws instead of
    // overwriting.
    const fw::UniqueFileHandle file(
        ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    const DWORD length = static_cast<DWORD>(std::strlen(bytes));
    if (!file || !::WriteFile(file.Get(), bytes, length, &written, nullptr) || written != length)
        throw std::runtime_error("cannot write a scratch file");
    return path;
}

CString ScratchFolder::AddFolder(const char* name)
{
    const CString path = path_ + name;
    // Makes one level only: for "a\b", "a" must have been added first.
    if (!::CreateDirectoryA(path, nullptr))
        throw std::runtime_error("cannot make a scratch sub-folder");
    return path;
}
