#pragma once
// The system's errors: their own words, and the reason of a call read where it failed.
#include <windows.h>

#include <string>

namespace fw {

// The system's text for a Win32 error in the user's language, on one line; empty when it has none.
std::wstring SystemErrorText(DWORD code);

// Called right after a call that failed, before anything else can change it: the thread's last error,
// `fallback` when the call left none.
[[nodiscard]] DWORD LastErrorOr(DWORD fallback);

} // namespace fw
