/*
 * Reads the thread's last error and turns error codes into single-line text.
 */
#include "base/system_error.h"

namespace fw {

DWORD LastErrorOr(DWORD fallback)
{
    const DWORD error = ::GetLastError();
    return error != ERROR_SUCCESS ? error : fallback;
}

std::wstring SystemErrorText(DWORD code)
{
    wchar_t* text = nullptr;
    // Inserts stay unexpanded because no arguments are passed. The system allocates the buffer,
    // hence the copy before LocalFree.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || !text)
        return {};
    std::wstring line(text, length);
    ::LocalFree(text);
    // Trimming precedes the replacement below, which would otherwise turn a final line break into
    // spaces.
    while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r' || line.back() == L' '))
        line.pop_back();
    for (wchar_t& c : line)
        if (c == L'\r' || c == L'\n')
            c = L' ';
    return line;
}

} // namespace fw
