/*
 * Turns narrow paths into absolute extended-length ones and strips that prefix again for display.
 */
#include "base/long_path.h"

#include "base/mbcs.h"

#include <windows.h>

namespace fw {

namespace {

constexpr wchar_t kExtendedPrefix[] = L"\\\\?\\";
constexpr wchar_t kExtendedUncPrefix[] = L"\\\\?\\UNC\\";

bool StartsWith(const std::wstring& text, const wchar_t* head) { return text.rfind(head, 0) == 0; }

} // namespace

std::wstring ExtendedLengthPath(const char* path)
{
    const std::wstring wide = WideFromAnsi(path);
    if (wide.empty())
        return {};
    // Relative parts, "/" and "." are resolved here: the prefix passes the rest to the file system as is.
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), size, &full[0], nullptr);
    // The first call's size includes the terminating NUL, this length does not; a length reaching
    // size means the path outgrew the buffer between the calls.
    if (length == 0 || length >= size)
        return {};
    full.resize(length);
    // Stopping at three characters keeps the separator of a drive root such as "C:\".
    while (full.size() > 3 && full.back() == L'\\')
        full.pop_back();
    if (StartsWith(full, kExtendedPrefix))
        return full;
    if (StartsWith(full, L"\\\\"))
        return kExtendedUncPrefix + full.substr(2);
    return kExtendedPrefix + full;
}

std::wstring ReportedPath(const std::wstring& path)
{
    // The UNC prefix also starts with the shorter one, so testing that first would leave
    // "UNC\server\share".
    if (StartsWith(path, kExtendedUncPrefix))
        return L"\\\\" + path.substr(std::wstring(kExtendedUncPrefix).size());
    if (StartsWith(path, kExtendedPrefix))
        return path.substr(std::wstring(kExtendedPrefix).size());
    return path;
}

} // namespace fw
