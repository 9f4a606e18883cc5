#pragma once
// Folders of the running launcher. Separator searches are multibyte-aware: in a double-byte code page a
// trail byte 0x5C is part of a character, not a backslash.
#include "framework/cstring.h"

#include <optional>

// Adds a backslash unless path is empty or already ends in one ("/" is not taken for one).
void AppendSeparator(CString& path);

// The folder of the file at modulePath, with a trailing backslash, if that folder exists; else empty.
CString FolderOfModule(const CString& modulePath);

// The running executable's folder with a trailing backslash, or empty; nothing when the folder's name has
// no spelling in the ANSI code page, so that no narrow call can reach the package beside it.
std::optional<CString> GetModuleFolder();
