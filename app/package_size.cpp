#include "app/package_size.h"

#include "framework/unique_handle.h"

#include <windows.h>

bool GetPackageSize(const CString& path, std::uint64_t& size)
{
    WIN32_FIND_DATAA found;
    const fw::UniqueFindHandle search(::FindFirstFileA(path, &found));
    if (!search)
        return false;
    WIN32_FIND_DATAA next;
    if (::FindNextFileA(search.Get(), &next) || ::GetLastError() != ERROR_NO_MORE_FILES)
        return false;
    size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    return true;
}
