#pragma once
// Steps on an open minizip reader that skZipIO and skZipIOEx both take.
#include "framework/cstring.h"

#include <unzip.h>

#include <functional>

// ReadCurrentRecord's status for a name flagged UTF-8 that is not valid UTF-8 or that the ANSI code page
// cannot spell whole. Such an entry cannot be written under its own name.
inline constexpr int kNameOutsideCodePage = -1000;

// Reads the current central-directory record: its details and its name, converted from UTF-8 to the ANSI
// code page when the record says it is UTF-8, with every "/" turned into "\". minizip's status, or
// kNameOutsideCodePage.
int ReadCurrentRecord(unzFile reader, unz_file_info64& info, CString& name);

enum class EntryCopy { NotOpened, Complete, ReadFailed, WriteFailed, CrcMismatch };

// Opens the current entry (with the password unless it is empty), hands its data to `write` in blocks
// until the entry is exhausted, a read fails or `write` answers false, and closes the entry. Data that end
// before `size`, the entry's recorded size, count as a failed read. `zipStatus`, when given, receives the
// zip library's status of a failed open or read (0 for data that ended early).
EntryCopy CopyCurrentEntry(unzFile reader, const char* password, ZPOS64_T size,
    const std::function<bool(const char* data, unsigned size)>& write, int* zipStatus = nullptr);
