/*
 * Derives the point file's path from the running program's own path, trying its folder first and
 * then that folder's parent.
 */
#include "data_location.h"

#include "base/mbcs.h"

#include <windows.h>

#include <shlwapi.h>

namespace {

constexpr const char* kPointFile = "DataF\\points.bin";

// path up to, not including, its last backslash; empty when it has none.
std::string FolderOf(const std::string& path)
{
    const int last = fw::mbcs::FindLast(path.c_str(), static_cast<int>(path.size()), '\\');
    return last < 0 ? std::string() : path.substr(0, last);
}

} // namespace

std::string FindPointFile()
{
    char module[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    // A length of MAX_PATH means the path was cut short, so it is dropped like a failed call's 0.
    const std::string folder = FolderOf(std::string(module, length < MAX_PATH ? length : 0));
    const std::string beside = folder + '\\' + kPointFile;
    const std::string parent = FolderOf(folder);
    if (::PathFileExistsA(beside.c_str()) || parent.empty())
        return beside;
    const std::string shared = parent + '\\' + kPointFile;
    // With neither file present the first path is returned, so a result does not prove the file
    // exists.
    return ::PathFileExistsA(shared.c_str()) ? shared : beside;
}
