/*
 * Runs a directory search one entry ahead of the caller. FindFile stores the first match in next_,
 * and each FindNextFile moves it to found_, which the getters read, before fetching another. Until
 * that first step stepped_ is false, and the name, path, time and attribute queries give empty or
 * false.
 */
#include "framework/cfilefind.h"

#include "framework/mbcs.h"

#include <algorithm>
#include <cstring>

bool CFileFind::FindFile(const char* name)
{
    Close();
    if (!name)
        return false;
    find_.Reset(::FindFirstFileA(name, &next_));
    if (!find_)
        return false;
    const int length = static_cast<int>(std::strlen(name));
    const int separator = std::max(fw::mbcs::FindLast(name, length, '\\'), fw::mbcs::FindLast(name, length, '/'));
    // For "C:\data\*.txt" the last separator is at index 7, so the 8 characters "C:\data\" are
    // kept for GetFilePath.
    root_ = CString(name, separator + 1);
    return true;
}

bool CFileFind::FindNextFile()
{
    if (!find_)
        return false;
    found_ = next_;
    stepped_ = true;
    return ::FindNextFileA(find_.Get(), &next_) != FALSE;
}

void CFileFind::Close()
{
    find_.Reset();
    root_.Empty();
    found_ = {};
    next_ = {};
    stepped_ = false;
}

CString CFileFind::GetFileName() const
{
    return stepped_ ? CString(found_.cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    return stepped_ ? root_ + found_.cFileName : CString();
}

ULONGLONG CFileFind::GetLength() const
{
    // Widened before the shift: a high part of 1 and a low part of 0 give 4294967296 bytes.
    return (static_cast<ULONGLONG>(found_.nFileSizeHigh) << 32) | found_.nFileSizeLow;
}

bool CFileFind::GetLastWriteTime(FILETIME* time) const
{
    if (!stepped_ || !time)
        return false;
    *time = found_.ftLastWriteTime;
    return true;
}

bool CFileFind::MatchesMask(DWORD attributes) const
{
    return stepped_ && (found_.dwFileAttributes & attributes) != 0;
}

bool CFileFind::IsDots() const
{
    const char* n = found_.cFileName;
    return stepped_ && IsDirectory() && n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}
