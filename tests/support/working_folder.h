#pragma once
// The process's working folder set to another for as long as the object lives, then put back: the tests
// after it find the process as it was.
#include <windows.h>

#include <stdexcept>
#include <string>

class WorkingFolder {
public:
    explicit WorkingFolder(const char* folder)
    {
        char previous[MAX_PATH];
        const DWORD length = ::GetCurrentDirectoryA(MAX_PATH, previous);
        if (length == 0 || length >= MAX_PATH || !::SetCurrentDirectoryA(folder))
            throw std::runtime_error(std::string("cannot work in ") + folder);
        previous_.assign(previous, length);
    }
    ~WorkingFolder() { ::SetCurrentDirectoryA(previous_.c_str()); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::string previous_;
};
