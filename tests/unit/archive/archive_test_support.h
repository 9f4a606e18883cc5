#pragma once
// Small helpers of the archive tests: a scratch folder that removes itself, and whole-file bytes.
#include "framework/cstring.h"

#include <windows.h>

#include <string>
#include <vector>

namespace archive_test {

// A fresh folder under the temporary folder; Path() ends with "\". Removed with its contents at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const CString& Path() const { return path_; }
    CString operator[](const char* relative) const { return path_ + relative; }

private:
    CString path_;
};

void WriteBytes(const char* path, const std::string& bytes);
std::string ReadBytes(const char* path);
bool Exists(const char* path);

// Relative paths of everything below `folder` ("x", "d\", "d\y"), sorted; folders end with "\".
std::vector<std::string> ListTree(const char* folder);

// A local time as the file time a file system stores.
FILETIME UniversalFromLocal(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second);

// Sets all three times of a file or folder.
void SetTimes(const char* path, const FILETIME& time);

} // namespace archive_test
