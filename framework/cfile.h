#pragma once
// CFile: a file opened through the platform's handle calls. Write, Read, Seek and GetPosition raise a
// CFileException when the platform call fails; Open reports failure by its result.
#include "framework/file_exception.h"
#include "framework/unique_handle.h"

#include <windows.h>

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
    };
    enum SeekPosition : unsigned { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens an existing file (modeRead, modeReadWrite) or creates/truncates one (modeCreate | modeWrite).
    // Other readers may share the file; writers may not.
    bool Open(const char* fileName, unsigned openFlags);
    unsigned Read(void* buffer, unsigned count);
    void Write(const void* buffer, unsigned count);
    ULONGLONG Seek(LONGLONG offset, unsigned from);
    ULONGLONG GetPosition() const;
    ULONGLONG GetLength() const;
    void Close();

    HANDLE GetHandle() const { return file_.Get(); }
    bool IsOpen() const { return file_.IsValid(); }

private:
    fw::UniqueFileHandle file_;
};
