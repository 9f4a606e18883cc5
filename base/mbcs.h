#pragma once
// Code-page helpers: searches that step over double-byte characters, and the ANSI spelling of wide
// paths.
#include "base/cstring.h"

#include <cstddef>
#include <optional>
#include <string>

// The one place that walks narrow text in the ANSI code page byte by byte. In a double-byte code page
// (932 on Japanese systems) the trail byte of a character may equal '\\' (0x5C) or a letter, so every
// search for a separator and every case change steps over whole characters.
namespace fw::mbcs {

// Walks of narrow text stop after this many positions, as a guard against unterminated or absurd input.
inline constexpr int kMaxWalk = 8192;

// Byte length of the character that starts at s (1 or 2; 1 at the terminating NUL).
std::size_t CharLength(const char* s);

// Index of the last character equal to the single-byte character c in s[0..length), or -1.
int FindLast(const char* s, int length, char c);

// Index of the first character equal to the single-byte character c at or after start, or -1.
int FindFirst(const char* s, int length, char c, int start = 0);

// Index of the first occurrence of sub that starts on a character boundary at or after start, or -1. A match
// that would begin on a trail byte is not one: "\\" never matches inside a double-byte character.
int FindSubstring(const char* s, int length, const char* sub, int start = 0);

// True if the last character of s[0..length) is the single-byte character c.
bool EndsWith(const char* s, int length, char c);

// Lower-cases the single-byte letters A-Z in place; double-byte characters are left intact.
void MakeLower(char* s, int length);

} // namespace fw::mbcs

// Narrow paths, whose separator is "\" ("/" is not taken for one).
namespace fw {

// True when the last character of text (walked at most mbcs::kMaxWalk positions) is "\".
bool EndsWithSeparator(const char* text);

// Adds "\" unless path is empty or already ends with one.
void AppendSeparator(CString& path);

// name in folder: the two with one "\" between them.
CString JoinPath(CString folder, const char* name);

// The same for wide paths.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);

} // namespace fw

// Paths the system gives in UTF-16, handed to narrow code in a spelling the ANSI code page carries. A
// folder named in another script ("点群データ" under code page 1252, "Müller" under 932) would otherwise
// reach the narrow calls with '?' in place of every character the code page lacks.
namespace fw {

// A path in the ANSI code page and whether it names what the UTF-16 form named.
struct AnsiConversion {
    CString text;
    bool lossless = false;
};

// path in the ANSI code page; lossy when a character had to be replaced, best fits included ("ü" as "u").
AnsiConversion ToAnsi(const std::wstring& path);

// How WideFromAnsi takes bytes that stand for no character of the code page.
enum class UnmappedBytes { Replaced, Refused };

// ANSI text in UTF-16; empty for empty text, and for text with unmapped bytes when they are refused.
std::wstring WideFromAnsi(const char* text, UnmappedBytes unmapped = UnmappedBytes::Replaced);

// UTF-8 text in UTF-16; nothing when it is not valid UTF-8.
std::optional<std::wstring> WideFromUtf8(const char* text);

// UTF-16 text in UTF-8.
std::string Utf8FromWide(const std::wstring& text);

// The spelling narrow code gets: the path itself when the code page carries it, else its short (8.3)
// form, which needs none of the missing characters; nothing when neither converts without loss (short
// names switched off on that volume) or the spelling would not fit a MAX_PATH buffer.
// shortForm: nothing when the system gave no short form.
std::optional<CString> ChooseAnsiSpelling(
    const AnsiConversion& path, const std::optional<AnsiConversion>& shortForm);

// The spelling of an existing file or folder's path, as ChooseAnsiSpelling decides.
std::optional<CString> AnsiPath(const std::wstring& path);

} // namespace fw
