#pragma once
// Reading a directory record's name as the archive classes all read it, from a minizip reader or from the
// directory's bytes.
#include "framework/cstring.h"
#include "zipformat/package_failure.h"

#include <unzip.h>

#include <cstddef>

// Reads the current central-directory record: its details and its name, converted from UTF-8 to the ANSI
// code page when the record says it is UTF-8, with every "/" turned into "\". minizip's status, or
// kNameOutsideCodePage.
[[nodiscard]] int ReadCurrentRecord(unzFile reader, unz_file_info64& info, CString& name);

// A stored name as ReadCurrentRecord gives it: cut to the name buffer, up to its first zero byte,
// converted by `flag`, with "\" separators. UNZ_OK or kNameOutsideCodePage.
[[nodiscard]] int ConvertStoredName(
    const char* stored, std::size_t length, unsigned long flag, CString& name);
