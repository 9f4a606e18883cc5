#pragma once
// The one time of every entry in a reproducible package: SOURCE_DATE_EPOCH (seconds since 1970, UTC), as
// build tools set it, else the first moment a ZIP date can hold.
#include "base/cstring.h"

#include <cstdint>

// Whether the package is to be reproducible: asked for, or SOURCE_DATE_EPOCH set. `dosDate` receives the
// time as a DOS date (high half) and time (low half). False with a message in `error` when the variable
// holds no time a ZIP entry can carry.
[[nodiscard]] bool ChooseReproducibleTime(
    bool asked, bool& reproducible, std::uint32_t& dosDate, CString& error);
