#pragma once
// The extraction folder is always one the launcher made itself in this run, so that extracting into it
// and deleting it afterwards can never touch files that were there before.
#include "framework/cstring.h"

// Makes a new folder named name under parent (and parent itself when missing); when that name is taken,
// tries name-2, name-3, ... Returns the new folder without trailing backslash, or empty when none could
// be made.
CString CreateFreshFolder(const CString& parent, const char* name);
