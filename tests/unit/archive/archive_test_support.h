#pragma once
// Small helpers of the archive tests: the tree below a folder, and file times.
#include <windows.h>

#include <string>
#include <vector>

namespace archive_test {

// Relative paths of everything below `folder` ("x", "d\", "d\y"), sorted; folders end with "\".
// Throws std::runtime_error when `folder` is not a folder.
std::vector<std::string> ListTree(const char* folder);

// Where a program that opened path would find it: "\\x" lands on the root of the current folder's drive.
std::string FullPathOf(const char* path);

// A local time as the file time a file system stores.
FILETIME UniversalFromLocal(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second);

// Sets all three times of a file or folder.
void SetTimes(const char* path, const FILETIME& time);

} // namespace archive_test
