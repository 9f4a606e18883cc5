#pragma once
// The display name of an OS kind (os_version.h), as the report's OS row shows it.
#include "framework/cstring.h"

// The names of former, unknown and out-of-range kinds come from the message catalogue of the resource
// module; the others are fixed texts.
void GetOSName(int kind, CString& name);
