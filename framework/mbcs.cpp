#include "framework/mbcs.h"

#include <windows.h>

#include <cstring>

namespace fw::mbcs {

std::size_t CharLength(const char* s)
{
    // A lead byte right before the NUL counts as one byte, so that a walk cannot step past the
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
    for (int i = 0; i < length; i += static_cast<int>(CharLength(s + i)))
        if (i >= start && s[i] == c)
            return i;
    return -1;
}

int FindSubstring(const char* s, int length, const char* sub, int start)
{
    const int subLength = static_cast<int>(std::strlen(sub));
    for (int i = 0; i + subLength <= length; i += static_cast<int>(CharLength(s + i)))
        if (i >= start && std::memcmp(s + i, sub, static_cast<std::size_t>(subLength)) == 0)
            return i;
    return -1;
}

bool EndsWith(const char* s, int length, char c)
{
    // Ends up as the start of the final character. With the bytes 0x83 0x5C under code page 932 it
    // is 0, not length - 1 = 1, so the trailing 0x5C is not taken for a backslash.
    int last = -1;
    for (int i = 0; i < length; i += static_cast<int>(CharLength(s + i)))
        last = i;
    return last == length - 1 && last >= 0 && s[last] == c;
}

void MakeLower(char* s, int length)
{
    for (int i = 0; i < length; i += static_cast<int>(CharLength(s + i)))
        if (s[i] >= 'A' && s[i] <= 'Z')
            s[i] = static_cast<char>(s[i] - 'A' + 'a');
}

} // namespace fw::mbcs
