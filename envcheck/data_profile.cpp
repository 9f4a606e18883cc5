/*
 * Reads four counts from an INI file and turns their text into 64-bit numbers. ReadDataProfile
 * checks the path first, then fetches the keys through ReadCount, which leaves the conversion to
 * ParseProfileCount. Nothing here reports an error, so a missing file and a file of zeros look the
 * same to the caller.
 */
#include "envcheck/data_profile.h"

#include <windows.h>
#include <shlwapi.h>

#include <cctype>
#include <limits>

namespace {

std::int64_t ReadCount(const char* path, const char* section, const char* key)
{
    // Holds 255 characters and the terminator; a longer value is cut before it is parsed.
    char value[256] = {};
    ::GetPrivateProfileStringA(section, key, "", value, sizeof value, path);
    return ParseProfileCount(value);
}

} // namespace

DataProfileCounts ReadDataProfile(const char* path)
{
    DataProfileCounts counts;
    if (!path || *path == '\0' || !::PathFileExistsA(path) || ::PathIsDirectoryA(path))
        return counts;
    counts.allCount = ReadCount(path, "PCTree", "AllCount");
    counts.tinCount = ReadCount(path, "Surface", "TinCount");
    counts.meshCount = ReadCount(path, "Doryo", "MeshCount");
    counts.orthoImageDataCount = ReadCount(path, "OrthoImage", "OrthoImageDataCount");
    return counts;
}

std::int64_t ParseProfileCount(const char* text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (std::isspace(*p))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // Accumulated towards the sign's limit, so that the most negative value is reached too.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; std::isdigit(*p); ++p) {
        const int digit = *p - '0';
        if (negative) {
            // Tested before multiplying, since signed overflow is undefined: at
            // -922337203685477580 a digit 8 still gives exactly kMin, while a 9 returns kMin here.
            if (value < (kMin + digit) / 10)
                return kMin;
            value = value * 10 - digit;
        } else {
            if (value > (kMax - digit) / 10)
                return kMax;
            value = value * 10 + digit;
        }
    }
    return value;
}
