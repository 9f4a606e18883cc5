#pragma once
// The one place that walks narrow text in the ANSI code page byte by byte. In a double-byte code page
// (932 on Japanese systems) the trail byte of a character may equal '\\' (0x5C) or a letter, so every
// search for a separator and every case change steps over whole characters.
#include <cstddef>

namespace fw::mbcs {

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
