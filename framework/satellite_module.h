#pragma once
// Satellite resource modules: "<executable path without extension><LNG>.dll" beside the executable,
// where LNG is the three-letter abbreviation of a user-interface language ("JPN", "ENU", ...) or "LOC".
#include "framework/unique_handle.h"

#include <string>

namespace fw {

// Loads, as a resource-only data file, the first satellite found for the thread's preferred
// user-interface languages (merged with the user's and the system's fallbacks), then the "LOC" one.
// Empty when there is none.
UniqueModule LoadSatelliteResourceModule(const std::wstring& executablePath);

} // namespace fw
