#include "app/package_size.h"

#include "framework/cfilefind.h"

#include <windows.h>

bool GetPackageSize(const CString& path, std::uint64_t& size)
{
    CFileFind finder;
    if (!finder.FindFile(path))
        return false;
    // Exactly one entry: the step to it must also be the end of the search.
    if (finder.FindNextFile() || ::GetLastError() != ERROR_NO_MORE_FILES)
        return false;
    size = finder.GetLength();
    return true;
}
