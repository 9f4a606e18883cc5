#pragma once
// Byte counts as people read them: "1023 B", "1.5 KB", "16.0 EB".
#include "framework/cstring.h"

#include <cstdint>

// Steps of 1024 with one decimal rounded to the nearest tenth; the tenths may round up to the next
// whole number of the same unit ("1024.0 KB").
CString FormatByteSize(std::uint64_t bytes);
