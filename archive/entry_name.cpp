/*
 * Splits a name at its backslashes and tests each part for a climb, after the checks that need no
 * walk: length, leading separator, drive letter.
 */
#include "archive/entry_name.h"

#include "framework/mbcs.h"

#include <cstring>

namespace {

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Windows drops trailing dots and spaces from a path component, so ".. " and "..." can mean "..".
bool IsParentReference(const char* component, int length)
{
    int dots = 0;
    for (int i = 0; i < length; ++i) {
        if (component[i] == '.')
            ++dots;
        else if (component[i] != ' ')
            return false;
    }
    return dots >= 2;
}

} // namespace

bool IsSafeEntryName(const char* name, unsigned long storedLength)
{
    // A stored length of 259 is the longest accepted, since the terminator takes the last of the
    // 260 bytes.
    if (!name || storedLength >= static_cast<unsigned long>(kEntryNameBufferSize))
        return false;
    if (name[0] == '\\' || (IsLetter(name[0]) && name[1] == ':'))
        return false;
    const int length = static_cast<int>(std::strlen(name));
    int start = 0;
    while (start <= length) {
        int end = fw::mbcs::FindFirst(name, length, '\\', start);
        if (end < 0)
            end = length;
        if (IsParentReference(name + start, end - start))
            return false;
        // Steps past the separator: "a\.. \b" yields "a", then ".. ", whose two dots refuse the
        // name.
        start = end + 1;
    }
    return true;
}
