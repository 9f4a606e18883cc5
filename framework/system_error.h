#pragma once
// The system's own words for an error code.
#include <windows.h>

#include <string>

namespace fw {

// The system's text for a Win32 error in the user's language, on one line; empty when it has none.
std::wstring SystemErrorText(DWORD code);

} // namespace fw
