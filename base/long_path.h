#pragma once
// Paths past the narrow calls' 260 characters. A program may make, inside a folder of ours, names no ANSI
// code page spells and paths of any length: the wide calls reach them through the extended-length form.
#include "base/cstring.h"

#include <string>

namespace fw {

// The absolute form of an ANSI path behind the prefix that lifts the length limit ("\\?\C:\..." or
// "\\?\UNC\server\share\..."), without a trailing separator; empty when there is none.
std::wstring ExtendedLengthPath(const char* path);

// path without the extended-length prefix, for reports.
std::wstring ReportedPath(const std::wstring& path);

} // namespace fw
