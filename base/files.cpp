/*
 * Wraps Win32 file handles and directory searches. On an open file, a failed read, write, seek or
 * size query throws a CFileException carrying the thread's last error, while a failed open only
 * returns false. A directory search runs one entry ahead: the platform fills next_, and each step
 * moves that entry to found_, which the getters read. FindNextFile therefore has to follow
 * FindFile before a name, size or attribute is available.
 */
#include "base/files.h"

#include "base/mbcs.h"

#include <algorithm>
#include <cstring>

namespace {

[[noreturn]] void ThrowLastError() { throw CFileException(::GetLastError()); }

struct CreateArguments {
    DWORD access;
    DWORD disposition;
};

bool ArgumentsFor(unsigned flags, CreateArguments& out)
{
    // modeRead is zero, so reading is the absence of both bits; with both set the value is 3,
    // which the default case refuses.
    const unsigned mode = flags & (CFile::modeWrite | CFile::modeReadWrite);
    const bool create = (flags & CFile::modeCreate) != 0;
    switch (mode) {
    case CFile::modeRead:
        out.access = GENERIC_READ;
        break;
    case CFile::modeWrite:
        out.access = GENERIC_WRITE;
        break;
    case CFile::modeReadWrite:
        out.access = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        return false;
    }
    out.disposition = create ? CREATE_ALWAYS : OPEN_EXISTING;
    return true;
}

} // namespace

bool CFile::Open(const char* fileName, unsigned openFlags)
{
    // Closing first means a refused or failed open leaves no earlier file attached.
    Close();
    CreateArguments args {};
    if (!fileName || !ArgumentsFor(openFlags, args))
        return false;
    file_.Reset(::CreateFileA(
        fileName, args.access, FILE_SHARE_READ, nullptr, args.disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file_.IsValid();
}

unsigned CFile::Read(void* buffer, unsigned count)
{
    DWORD read = 0;
    if (!::ReadFile(file_.Get(), buffer, count, &read, nullptr))
        ThrowLastError();
    // Fewer bytes than asked for, or zero at the end of the file, is a normal result and does not
    // throw.
    return read;
}

void CFile::Write(const void* buffer, unsigned count)
{
    DWORD written = 0;
    if (!::WriteFile(file_.Get(), buffer, count, &written, nullptr))
        ThrowLastError();
    // A short write can still count as success for the platform, so it is turned into an exception
    // here.
    if (written != count)
        throw CFileException(ERROR_DISK_FULL);
}

ULONGLONG CFile::Seek(LONGLONG offset, unsigned from)
{
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position {};
    if (!::SetFilePointerEx(file_.Get(), distance, &position, from))
        ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER position {};
    if (!::SetFilePointerEx(file_.Get(), LARGE_INTEGER {}, &position, FILE_CURRENT))
        ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size {};
    if (!::GetFileSizeEx(file_.Get(), &size))
        ThrowLastError();
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::Close() { file_.Reset(); }

bool CFileFind::FindFile(const char* name)
{
    Close();
    if (!name)
        return false;
    find_.Reset(::FindFirstFileA(name, &next_));
    if (!find_)
        return false;
    const int length = static_cast<int>(std::strlen(name));
    // With no separator both searches give -1, so root_ takes 0 characters. For "C:\a\*.txt" the
    // last one is at 4 and root_ becomes "C:\a\".
    const int separator
        = std::max(fw::mbcs::FindLast(name, length, '\\'), fw::mbcs::FindLast(name, length, '/'));
    root_ = CString(name, separator + 1);
    return true;
}

bool CFileFind::FindNextFile()
{
    if (!find_)
        return false;
    // The copy must come before the platform call, which overwrites next_. With two matches, the
    // second step returns false yet found_ holds the second entry.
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

CString CFileFind::GetFileName() const { return stepped_ ? CString(found_.cFileName) : CString(); }

CString CFileFind::GetFilePath() const { return stepped_ ? root_ + found_.cFileName : CString(); }

ULONGLONG CFileFind::GetLength() const
{
    // The high half counts units of 4 GiB: high 1 and low 5 give 4294967301.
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
