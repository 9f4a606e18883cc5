#pragma once
// The program's resources: the module handles the framework hands out, texts loaded whole from a
// module's string table, and the satellite module of the user's language.
#include "base/cstring.h"
#include "base/unique_handle.h"

#include <windows.h>

#include <string>

// The two module handles every resource lookup starts from: the executable's own instance, and the
// module the texts, dialogs and pictures come from (a satellite resource module when one was found,
// else the executable).
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resource);

namespace fw {

// Set once by the entry point, before the application initialises; also the first resource module.
void SetInstanceHandle(HINSTANCE instance);

} // namespace fw

// Messages of the string tables, as narrow text in the ANSI code page.

// The text of string resource `id` in `module`, in the variant the platform's resource lookup picks for
// the thread's user-interface language; empty if the module holds no such text.
CString LoadResourceString(HMODULE module, UINT id);

// The same from the resource module, where every text of the user interface comes from.
CString LoadResourceString(UINT id);

// The text of string resource `id` in `module` as the table holds it, for the calls that take UTF-16;
// empty if the module holds no such text.
std::wstring LoadResourceWideString(HMODULE module, UINT id);

// Satellite resource modules: "<executable path without extension><LNG>.dll" beside the executable,
// where LNG is the three-letter abbreviation of a user-interface language ("JPN", "ENU", ...) or "LOC".
namespace fw {

// Loads, as a resource-only data file, the first satellite found for the thread's preferred
// user-interface languages (merged with the user's and the system's fallbacks), then the "LOC" one.
// Empty when there is none.
UniqueModule LoadSatelliteResourceModule(const std::wstring& executablePath);

} // namespace fw
