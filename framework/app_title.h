#pragma once
// The application's title: the executable's file name without folder and extension. It captions every
// message box.
#include "framework/cstring.h"

#include <windows.h>

namespace fw {

// "C:\dir\OFViewOpen.exe" -> "OFViewOpen"; multibyte-aware, so a trail byte 0x5C is no separator.
CString FileTitle(const CString& path);

// The title of the given module's file, empty when its name cannot be read.
CString ModuleTitle(HMODULE module);

} // namespace fw
