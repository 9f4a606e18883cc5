#pragma once
// The extraction folder is always one the launcher made itself in this run, so that extracting into it
// and deleting it afterwards can never touch files that were there before.
#include "framework/cstring.h"

#include <windows.h>

// Makes the folder (and its missing parents) with the given security if nothing of that name exists yet;
// when the name is taken, tries folder-2, folder-3, ... Returns the new folder, or empty when none could
// be made, with the reason in GetLastError.
CString CreateFreshFolder(const CString& folder, const SECURITY_ATTRIBUTES* security);
