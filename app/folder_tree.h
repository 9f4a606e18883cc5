#pragma once
// Removal of the extraction folder with everything in it.
#include "framework/cstring.h"

// Deletes the folder and its contents depth first. True when the folder is gone or never existed; false
// when something stayed: a read-only entry, a file that cannot be deleted, a folder that stays non-empty,
// or a file (not a folder) of that name, which is left alone. Whatever stays, everything else is deleted.
// A link (junction or symbolic link) inside the tree is removed itself; nothing behind it is touched.
bool DeleteFolderTree(const CString& folder);
