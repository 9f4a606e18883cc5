#pragma once
// Entry names from a package end up inside a destination folder; names that would lead elsewhere, or that
// do not fit the 260-byte name buffer whole, are refused.

// The name buffer entry names are read into, terminator included.
inline constexpr int kEntryNameBufferSize = 260;

// `name` is the converted name (every "/" already "\"); `storedLength` the length the archive gives for it.
bool IsSafeEntryName(const char* name, unsigned long storedLength);
