#pragma once
// The extraction folder is always one the launcher made itself in this run, so that extracting into it
// and deleting it afterwards can never touch files that were there before.
#include "framework/cstring.h"

// Makes the folder (and its missing parents) if nothing of that name exists yet; when the name is taken,
// tries folder-2, folder-3, ... Returns the new folder, or empty when none could be made.
CString CreateFreshFolder(const CString& folder);
