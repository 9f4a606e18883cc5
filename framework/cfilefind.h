#pragma once
// CFileFind: a search for files by name or pattern. FindFile starts the search; each FindNextFile steps
// to the next entry found and tells whether another one follows, so the entry it stepped to is still
// valid after it returned false (GetLastError then says why the search ended).
#include "framework/cstring.h"
#include "framework/unique_handle.h"

#include <windows.h>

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
    WIN32_FIND_DATAA found_{};
    WIN32_FIND_DATAA next_{};
    bool stepped_ = false;
};
