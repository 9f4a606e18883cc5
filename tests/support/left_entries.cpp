/*
 * Builds awkward files and folders through wide calls, for tests that need such leftovers.
 * PlantLeftEntries chains the two makers: MakeWideFolders returns the deepest path, and
 * MakeWideFile puts a file there.
 */
#include "tests/support/left_entries.h"

#include "base/unique_handle.h"

#include <algorithm>

// Six names of 50 and five separators make 305 characters.
const std::wstring kLongFolders = std::wstring(50, L'd') + L"\\" + std::wstring(50, L'e') + L"\\"
    + std::wstring(50, L'f') + L"\\" + std::wstring(50, L'g') + L"\\" + std::wstring(50, L'h') + L"\\"
    + std::wstring(50, L'i');

const std::wstring kForeignName = L"\uD55C\uAE00";

std::wstring MakeWideFolders(const std::wstring& folder, const std::wstring& relative)
{
    std::wstring path = folder;
    // For "a\b", end is 1 and then, with no separator left, the size 3; start becomes 4 and the
    // loop stops. Results of the folder calls are ignored, so existing folders do no harm, and a
    // folder that could not be made shows when a file is made in it.
    for (std::size_t start = 0; start < relative.size();) {
        const std::size_t end = std::min(relative.find(L'\\', start), relative.size());
        path += L"\\" + relative.substr(start, end - start);
        ::CreateDirectoryW(path.c_str(), nullptr);
        start = end + 1;
    }
    return path;
}

bool MakeWideFile(const std::wstring& path, DWORD attributes)
{
    {
        // CREATE_NEW refuses an existing name, so planting twice in one folder returns false.
        const fw::UniqueFileHandle file(::CreateFileW(
            path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file || !::WriteFile(file.Get(), "data", 4, &written, nullptr))
            return false;
    }
    return ::SetFileAttributesW(path.c_str(), attributes) != FALSE;
}

bool PlantLeftEntries(const std::wstring& folder)
{
    // The chain stops at the first failure and leaves what it made before.
    return MakeWideFile(folder + L"\\left-read-only.txt", FILE_ATTRIBUTE_READONLY)
        && MakeWideFile(folder + L"\\left-hidden.bin",
            FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)
        && MakeWideFile(MakeWideFolders(folder, kForeignName) + L"\\" + kForeignName + L".txt")
        && MakeWideFile(MakeWideFolders(folder, kLongFolders) + L"\\deep.txt")
        && MakeWideFile(
            MakeWideFolders(folder, L"left\\" + kLongFolders) + L"\\" + kForeignName, FILE_ATTRIBUTE_READONLY)
        && MakeWideFile(folder + L"\\left-dot.") && MakeWideFile(folder + L"\\left-space ")
        && MakeWideFile(MakeWideFolders(folder, L"left-folder. ") + L"\\CON")
        && MakeWideFile(MakeWideFolders(folder, L"AUX") + L"\\nul.txt");
}
