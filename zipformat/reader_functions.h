#pragma once
// Reading a directory record's name as the archive classes all read it, from the directory's bytes.
#include "base/cstring.h"
#include "zipformat/package_failure.h"

#include <unzip.h>

#include <cstddef>

// A stored name as the archive classes read it: cut to the name buffer, up to its first zero byte,
// converted from UTF-8 to the ANSI code page when `flag` says it is UTF-8, with every "/" turned into
// "\", without its "." parts (WithoutCurrentFolderParts). UNZ_OK or kNameOutsideCodePage.
[[nodiscard]] int ConvertStoredName(
    const char* stored, std::size_t length, unsigned long flag, CString& name);
