/*
 * Converts text between UTF-8, UTF-16 and the ANSI code page, with UTF-16 as the middle step.
 * WideFrom and NarrowFrom each call the Windows function twice, first for the length and then for
 * the text, and give an empty string when the length call fails. AnsiFromUtf8 is the strict one:
 * it reports text it cannot convert exactly instead of substituting characters.
 */
#include "text_encoding.h"

#include <windows.h>

namespace uidriver {

namespace {

std::wstring WideFrom(UINT codePage, const std::string& text)
{
    // The Windows function treats a source length of 0 as an error, so empty text is answered
    // here.
    if (text.empty())
        return {};
    const int length
        = ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

} // namespace

std::wstring WideFromUtf8(const std::string& utf8) { return WideFrom(CP_UTF8, utf8); }

std::wstring WideFromAnsi(const std::string& ansi) { return WideFrom(CP_ACP, ansi); }

std::optional<std::string> AnsiFromUtf8(const std::string& utf8)
{
    if (utf8.empty())
        return std::string();
    // WideFromUtf8 passes no flags and so lets malformed bytes through as replacement characters;
    // this call only validates, to turn such input into nothing.
    if (::MultiByteToWideChar(
            CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0)
        <= 0)
        return std::nullopt;
    const std::wstring wide = WideFromUtf8(utf8);
    const int wideLength = static_cast<int>(wide.size());

    BOOL lossy = FALSE;
    // Without WC_NO_BEST_FIT_CHARS, Windows may pick a similar-looking character and leave lossy
    // unset. The length query already sets lossy, so unsuitable text is rejected before any buffer
    // is made.
    const int length = ::WideCharToMultiByte(
        CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr, 0, nullptr, &lossy);
    if (length <= 0 || lossy)
        return std::nullopt;
    std::string ansi(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(
        CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, ansi.data(), length, nullptr, nullptr);
    return ansi;
}

namespace {

std::string NarrowFrom(UINT codePage, const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int wideLength = static_cast<int>(wide.size());
    // The source length is explicit, so the count holds no terminator and the string gets exactly
    // the converted characters.
    const int length
        = ::WideCharToMultiByte(codePage, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    ::WideCharToMultiByte(codePage, 0, wide.data(), wideLength, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

} // namespace

std::string Utf8FromWide(const std::wstring& wide) { return NarrowFrom(CP_UTF8, wide); }

std::string AnsiFromWide(const std::wstring& wide) { return NarrowFrom(CP_ACP, wide); }

} // namespace uidriver
