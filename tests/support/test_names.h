#pragma once
// Names for parameterised test cases, which may hold only letters, digits and "_".
#include <cctype>
#include <string>

// The letters and digits of a case's description: "CRC mismatch" -> "CRCmismatch".
inline std::string AlphanumericName(const char* description)
{
    std::string name;
    for (const char* c = description; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}
