#pragma once
#include "framework/cstring.h"

#include <cstdint>

// The length in bytes of the one file or folder entry that path names exactly. False when there is
// no such entry, or when the path matches more than one (a wildcard).
bool GetPackageSize(const CString& path, std::uint64_t& size);
