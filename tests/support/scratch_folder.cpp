#include "scratch_folder.h"

#include "file_bytes.h"
#include "base/files.h"

#include <windows.h>

#include <stdexcept>

namespace {

// `folder` ends with "\". Read-only files go too.
void RemoveTree(const CString& folder)
{
    CFileFind finder;
    bool more = finder.FindFile(folder + "*");
    while (more) {
        // FindNextFile makes the next entry current and returns false when that entry is the last,
        // so the loop tests more only after the entry has been handled.
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        const CString path = finder.GetFilePath();
        ::SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
        if (finder.IsDirectory())
            RemoveTree(path + "\\");
        else
            ::DeleteFileA(path);
    }
    // An open search handle would keep the folder from being removed, so it is closed first.
    finder.Close();
    ::RemoveDirectoryA(folder);
}

} // namespace

ScratchFolder::ScratchFolder()
{
    char temporary[MAX_PATH];
    if (::GetTempPathA(MAX_PATH, temporary) == 0)
        throw std::runtime_error("no temporary folder");
    // GetTempFileNameA makes a file of a fresh name, and the folder takes its place. Between the two another
    // test program (the same tests in the other language, run beside) may be given the freed name: then
    // a name is drawn again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[MAX_PATH];
        if (::GetTempFileNameA(temporary, "ofv", 0, name) == 0)
            throw std::runtime_error("no temporary name");
        ::DeleteFileA(name);
        if (::CreateDirectoryA(name, nullptr)) {
            path_ = CString(name) + "\\";
            return;
        }
    }
    throw std::runtime_error("cannot make the scratch folder");
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

CString ScratchFolder::AddFile(const char* name, const char* bytes)
{
    const CString path = path_ + name;
    WriteBytes(path, bytes);
    return path;
}

CString ScratchFolder::AddFolder(const char* name)
{
    const CString path = path_ + name;
    if (!::CreateDirectoryA(path, nullptr))
        throw std::runtime_error("cannot make a scratch sub-folder");
    return path;
}
