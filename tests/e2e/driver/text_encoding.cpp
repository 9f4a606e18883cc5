/*
 * Converts UTF-8 and wide text to the ANSI code page, with one call for the length and a second
 * for the characters. AnsiFromUtf8 refuses text it cannot carry over exactly, while AnsiFromWide
 * accepts substitutes.
 */
#include "text_encoding.h"

#include <windows.h>

namespace uidriver {

std::optional<std::string> AnsiFromUtf8(const std::string& utf8)
{
    // The API fails on a length of 0, which would make empty text look invalid.
    if (utf8.empty())
        return std::string();
    const int wideLength = ::MultiByteToWideChar(
        CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (wideLength <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), wideLength);

    BOOL lossy = FALSE;
    // Without WC_NO_BEST_FIT_CHARS an accented letter could turn into a plain one with lossy still
    // FALSE.
    const int length = ::WideCharToMultiByte(
        CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr, 0, nullptr, &lossy);
    if (length <= 0 || lossy)
        return std::nullopt;
    std::string ansi(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(
        CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, ansi.data(), length, nullptr, nullptr);
    return ansi;
}

std::string AnsiFromWide(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int wideLength = static_cast<int>(wide.size());
    const int length
        = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    // A failed conversion gives length 0 and so an empty string.
    std::string ansi(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, ansi.data(), length, nullptr, nullptr);
    return ansi;
}

} // namespace uidriver
