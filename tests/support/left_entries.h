#pragma once
// What a program may leave in a folder: entries made with the wide calls, below a folder's
// extended-length path ("\\?\C:\..."), so that no narrow call's limits apply.
#include <windows.h>

#include <string>

// Makes the folders of relative ("a\b\c") below folder; returns the deepest one's path.
std::wstring MakeWideFolders(const std::wstring& folder, const std::wstring& relative);

// Makes a file of a few bytes with the given attributes; false when it could not be made.
bool MakeWideFile(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL);

// Six folders of fifty characters each: below any folder, a path past 260 characters.
extern const std::wstring kLongFolders;

// A Hangul name: no ANSI code page of the test runs spells it.
extern const std::wstring kForeignName;

// Plants in folder, at once, each kind of entry a program may leave: read-only files (hidden and system
// ones among them), a folder and a file of a name outside the code page, a file past 260 characters, a
// read-only one past 260 characters with such a name, and names ending in a dot or a space and device
// names, which only an extended-length path makes. False when one could not be made.
bool PlantLeftEntries(const std::wstring& folder);
