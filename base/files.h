#pragma once
// Files: CFile, an open file whose failures throw CFileException, and CFileFind, a directory search.
#include "base/cstring.h"
#include "base/unique_handle.h"

#include <windows.h>

#include <exception>

// The exception a CFile raises when a platform call on an open file fails.
class CFileException : public std::exception {
public:
    explicit CFileException(DWORD osError)
        : m_lOsError(static_cast<LONG>(osError))
    {
    }
    const char* what() const noexcept override { return "file operation failed"; }

    LONG m_lOsError;
};

// CFile: a file opened through the platform's handle calls. Write, Read, Seek and GetPosition raise a
// CFileException when the platform call fails; Open reports failure by its result.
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

// CFileFind: a search for files by name or pattern. FindFile starts the search; each FindNextFile steps
// to the next entry found and tells whether another one follows, so the entry it stepped to is still
// valid after it returned false (GetLastError then says why the search ended).
class CFileFind {
public:
    CFileFind() = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    bool FindFile(const char* name = "*.*");
    bool FindNextFile();
    void Close();

    CString GetFileName() const;
    CString GetFilePath() const;
    ULONGLONG GetLength() const;
    bool GetLastWriteTime(FILETIME* time) const;
    bool MatchesMask(DWORD attributes) const;
    bool IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    bool IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    bool IsDots() const;

private:
    fw::UniqueFindHandle find_;
    CString root_;
    WIN32_FIND_DATAA found_ {};
    WIN32_FIND_DATAA next_ {};
    bool stepped_ = false;
};
