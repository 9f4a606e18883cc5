#pragma once
// Path helpers shared by the archive readers and writer. Paths are narrow text in the ANSI code page;
// every separator search steps over double-byte characters.
#include "base/cstring.h"

// Creates every missing folder along an absolute path ("X:\..." or "\\..."), outermost first, up to its
// last separator. A folder that another thread made in the meantime counts as made. False with the reason
// in GetLastError when a folder could not be made.
[[nodiscard]] bool CreatePathFolders(const char* path);

// The text after the last "\" or "/" (the whole path when there is none).
CString GetFileNamePart(const char* path);

// The text up to and including the last "\" or "/" (empty when there is none).
CString GetFolderPart(const char* path);

// The path exists and is a directory.
bool IsFolder(const char* path);

// The longest folder all paths share, ending with its separator; empty when they share none.
CString GetCommonFolder(const CStringArray& paths);

// Shortens `accumulated` to the folder it shares with `path`; an empty `accumulated` takes the path's folder.
void NarrowCommonFolder(CString& accumulated, const char* path);
