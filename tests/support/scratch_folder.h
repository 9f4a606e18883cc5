#pragma once
// A fresh folder under the temporary folder for one test, removed with everything in it afterwards.
#include "base/cstring.h"

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, with a trailing backslash.
    const CString& Path() const { return path_; }
    // The full path of a name relative to the folder.
    CString operator[](const char* relative) const { return path_ + relative; }

    // Makes a file of the given bytes (relative name) and returns its full path.
    CString AddFile(const char* name, const char* bytes = "");
    // Makes a folder (relative name) and returns its full path, without trailing backslash.
    CString AddFolder(const char* name);

private:
    CString path_;
};
