/*
 * Formats the calling thread's last error as a single line.
 */
#include "last_error.h"

#include <windows.h>

namespace uidriver {

std::string LastErrorText()
{
    // Read before anything else, since later calls may overwrite it.
    const DWORD code = ::GetLastError();
    char text[512] = "";
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
        sizeof(text), nullptr);
    std::string result = "error " + std::to_string(code) + " " + text;
    // System messages end in a line break, which would split the failure message.
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' '))
        result.pop_back();
    return result;
}

} // namespace uidriver
