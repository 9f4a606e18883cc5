#pragma once
// The paths a launch works with: the launcher's own folder, the package's size, and the fresh folder it
// extracts into. Separator searches are multibyte-aware: in a double-byte code page a trail byte 0x5C is
// part of a character, not a backslash.
#include "base/cstring.h"

#include <windows.h>

#include <cstdint>
#include <optional>

// The folder of the file at modulePath, with a trailing backslash, if that folder exists; else empty.
CString FolderOfModule(const CString& modulePath);

// The running executable's folder with a trailing backslash, or empty when there is no such folder;
// nothing, with the reason in `error`, when the folder cannot be named: the system did not give the
// executable's path whole, or the folder's name has no spelling in the ANSI code page, so that no narrow
// call can reach the package beside it.
[[nodiscard]] std::optional<CString> GetModuleFolder(DWORD& error);

// The length in bytes of the one file or folder entry that path names exactly. False when there is
// no such entry, or when the path matches more than one (a wildcard).
[[nodiscard]] bool GetPackageSize(const CString& path, std::uint64_t& size);

// The extraction folder is always one the launcher made itself in this run, so that extracting into it
// and deleting it afterwards can never touch files that were there before.

// Makes the folder (and its missing parents) with the given security if nothing of that name exists yet;
// when the name is taken, tries folder-2, folder-3, ... Returns the new folder; nothing when none could be
// made, with the reason in `error`.
[[nodiscard]] std::optional<CString> CreateFreshFolder(
    const CString& folder, const SECURITY_ATTRIBUTES* security, DWORD& error);
