#pragma once
// The native build's CFile: the calls the ZIP format makes on an open file, over a POSIX descriptor. A
// failed read, write or seek throws CFileException, as the framework's does.
#include "base/cstring.h"

#include <windows.h>

#include <exception>

class CFileException : public std::exception {
public:
    explicit CFileException(DWORD osError)
        : m_lOsError(static_cast<LONG>(osError))
    {
    }
    const char* what() const noexcept override { return "file operation failed"; }

    LONG m_lOsError;
};

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000
    };
    enum SeekPosition : unsigned { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile() { Close(); }

    bool Open(const char* fileName, unsigned openFlags);
    unsigned Read(void* buffer, unsigned count);
    void Write(const void* buffer, unsigned count);
    ULONGLONG Seek(LONGLONG offset, unsigned from);
    ULONGLONG GetLength() const;
    void Close();
    bool IsOpen() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};
