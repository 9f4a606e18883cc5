#pragma once
// Messages of the string tables, as narrow text in the thread's ANSI code page.
#include "framework/cstring.h"

#include <windows.h>

// The text of string resource `id` in `module`, in the variant the platform's resource lookup picks for
// the thread's user-interface language; empty if the module holds no such text.
CString LoadResourceString(HMODULE module, UINT id);
