/*
 * Walks narrow text character by character and converts paths between UTF-16, UTF-8 and the ANSI
 * code page. The searches, the suffix test and the lower-casing all advance by CharLength from the
 * start of the text, so a trail byte is not mistaken for a character. For a wide path, AnsiPath
 * converts both the path and its short form through ToAnsi, then lets ChooseAnsiSpelling pick one.
 */
#include "base/mbcs.h"

#include <windows.h>

#include <cstring>

namespace fw::mbcs {

std::size_t CharLength(const char* s)
{
    // A lead byte right before the NUL counts as one byte, so that a walk cannot step over the
    // terminator.
    if (*s != '\0' && ::IsDBCSLeadByte(static_cast<BYTE>(*s)) && s[1] != '\0')
        return 2;
    return 1;
}

int FindLast(const char* s, int length, char c)
{
    int found = -1;
    for (int i = 0; i < length; i += static_cast<int>(CharLength(s + i)))
        if (s[i] == c)
            found = i;
    return found;
}

int FindFirst(const char* s, int length, char c, int start)
{
    // The walk begins at 0 even when start is larger, because start may fall on a trail byte.
    // Under code page 932, the bytes 0x83 0x5C with start 1 give no match for '\\'.
    for (int i = 0; i < length; i += static_cast<int>(CharLength(s + i)))
        if (i >= start && s[i] == c)
            return i;
    return -1;
}

int FindSubstring(const char* s, int length, const char* sub, int start)
{
    const int subLength = static_cast<int>(std::strlen(sub));
    // The bound keeps the comparison inside length; an empty sub matches at the first boundary at
    // or after start.
    for (int i = 0; i + subLength <= length; i += static_cast<int>(CharLength(s + i)))
        if (i >= start && std::memcmp(s + i, sub, static_cast<std::size_t>(subLength)) == 0)
            return i;
    return -1;
}

bool EndsWith(const char* s, int length, char c)
{
    int last = -1;
    for (int i = 0; i < length; i += static_cast<int>(CharLength(s + i)))
        last = i;
    // A final double-byte character starts at length - 2 and fails the first test. With length 0
    // both sides of it are -1, so last >= 0 is what prevents reading s[-1].
    return last == length - 1 && last >= 0 && s[last] == c;
}

void MakeLower(char* s, int length)
{
    for (int i = 0; i < length; i += static_cast<int>(CharLength(s + i)))
        if (s[i] >= 'A' && s[i] <= 'Z')
            s[i] = static_cast<char>(s[i] - 'A' + 'a');
}

} // namespace fw::mbcs

namespace fw {

bool EndsWithSeparator(const char* text)
{
    return mbcs::EndsWith(text, static_cast<int>(strnlen(text, mbcs::kMaxWalk)), '\\');
}

void AppendSeparator(CString& path)
{
    if (!path.IsEmpty() && !EndsWithSeparator(path))
        path += '\\';
}

CString JoinPath(CString folder, const char* name)
{
    AppendSeparator(folder);
    return folder + name;
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name)
{
    // A plain look at the last unit is enough here, since no half of a UTF-16 surrogate pair
    // equals a backslash.
    if (folder.empty() || folder.back() == L'\\')
        return folder + name;
    return folder + L'\\' + name;
}

} // namespace fw

namespace fw {
namespace {

bool Fits(const AnsiConversion& spelling)
{
    // Strictly less leaves room for the NUL: 259 bytes fit, 260 do not.
    return spelling.lossless && spelling.text.GetLength() < MAX_PATH;
}

std::optional<AnsiConversion> ShortForm(const std::wstring& path)
{
    std::wstring shortPath(MAX_PATH, L'\0');
    DWORD length = ::GetShortPathNameW(path.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    // When the buffer is too small the call returns the size it needs, NUL included, so one retry
    // follows.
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

namespace {

// text (zero-terminated) in UTF-16; nothing when the conversion fails.
std::optional<std::wstring> ToWide(UINT codePage, DWORD flags, const char* text)
{
    const int size = ::MultiByteToWideChar(codePage, flags, text, -1, nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(codePage, flags, text, -1, &wide[0], size);
    // A length of -1 makes the call count and write the NUL: "ab" gives size 3, trimmed to 2.
    wide.resize(static_cast<std::size_t>(size - 1));
    return wide;
}

} // namespace

std::wstring WideFromAnsi(const char* text, UnmappedBytes unmapped)
{
    const DWORD flags = unmapped == UnmappedBytes::Refused ? MB_ERR_INVALID_CHARS : 0;
    return ToWide(CP_ACP, flags, text).value_or(std::wstring());
}

std::optional<std::wstring> WideFromUtf8(const char* text)
{
    return ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, text);
}

std::string Utf8FromWide(const std::wstring& text)
{
    // An explicit length means no NUL is counted, so nothing is trimmed afterwards.
    const int length = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string converted(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, &converted[0], size, nullptr, nullptr);
    return converted;
}

AnsiConversion ToAnsi(const std::wstring& path)
{
    // The platform call rejects a zero length, which would make an empty path look lossy.
    if (path.empty())
        return { CString(), true };
    const int wideLength = static_cast<int>(path.size());
    // Without WC_NO_BEST_FIT_CHARS code page 932 turns "ü" into "u" and reports nothing: another name.
    const int length = ::WideCharToMultiByte(
        CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    BOOL usedDefault = FALSE;
    ::WideCharToMultiByte(
        CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), wideLength, text.data(), length, nullptr, &usedDefault);
    return { CString(std::move(text)), !usedDefault };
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
    // The short form is requested even if the path itself converts; when the system gives none, as
    // for a path that does not exist, only the path's own spelling can be chosen.
    return ChooseAnsiSpelling(ToAnsi(path), ShortForm(path));
}

} // namespace fw
