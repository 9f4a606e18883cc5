#pragma once
// Symbolic links for tests under Wine: a Linux symlink shows to Windows programs as a reparse point
// (a folder link as FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT).
#include "base/cstring.h"

// True under Wine, where host symbolic links can be made.
bool RunningUnderWine();

// Makes link point at target (both Windows paths) with the host's "ln -s". False when that failed.
bool MakeUnixSymlink(const CString& target, const CString& link);

// Removes the link itself with the host's "rm", which Windows programs under Wine cannot do. False when
// that failed.
bool RemoveUnixSymlink(const CString& link);
