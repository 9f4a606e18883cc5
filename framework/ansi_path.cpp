/*
 * Converts a UTF-16 path to the ANSI code page and, if that loses characters or comes out too
 * long, falls back on the system's short form. Both candidates pass the same test, so an empty
 * optional means that neither spelling can be used.
 */
#include "framework/ansi_path.h"

#include <windows.h>

namespace fw {
namespace {

bool Fits(const AnsiConversion& spelling)
{
    // Strictly less, since MAX_PATH (260) counts the terminating zero: 259 bytes is the longest
    // accepted.
    return spelling.lossless && spelling.text.GetLength() < MAX_PATH;
}

std::optional<AnsiConversion> ShortForm(const std::wstring& path)
{
    std::wstring shortPath(MAX_PATH, L'\0');
    DWORD length = ::GetShortPathNameW(path.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    // A buffer that is too small makes the call return the size it needs, terminator included; on
    // success the terminator is not counted.
    if (length >= shortPath.size()) {
        shortPath.resize(length);
        length = ::GetShortPathNameW(path.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    }
    if (length == 0 || length >= shortPath.size())
        return std::nullopt;
    shortPath.resize(length);
    return ToAnsi(shortPath);
}

} // namespace

AnsiConversion ToAnsi(const std::wstring& path)
{
    // WideCharToMultiByte fails on zero-length input, so the empty path is answered here.
    if (path.empty())
        return {CString(), true};
    const int wideLength = static_cast<int>(path.size());
    // Without WC_NO_BEST_FIT_CHARS code page 932 turns "ü" into "u" and reports nothing: another name.
    const int length = ::WideCharToMultiByte(
        CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), wideLength, nullptr, 0, nullptr, nullptr);
    // lossless stays false, so Fits refuses this result.
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    BOOL usedDefault = FALSE;
    ::WideCharToMultiByte(
        CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), wideLength, text.data(), length, nullptr, &usedDefault);
    return {CString(std::move(text)), !usedDefault};
}

std::optional<CString> ChooseAnsiSpelling(
    const AnsiConversion& path, const std::optional<AnsiConversion>& shortForm)
{
    if (Fits(path))
        return path.text;
    if (shortForm && Fits(*shortForm))
        return shortForm->text;
    return std::nullopt;
}

std::optional<CString> AnsiPath(const std::wstring& path)
{
    return ChooseAnsiSpelling(ToAnsi(path), ShortForm(path));
}

} // namespace fw
