/*
 * Maps a small set of file operations onto one Win32 handle. Open translates its flags into
 * CreateFileA arguments and replaces any file held before; the other operations then act on that
 * handle and its file position. Failures after opening surface as CFileException, mostly carrying
 * the system's last error code.
 */
#include "framework/cfile.h"

namespace {

[[noreturn]] void ThrowLastError()
{
    throw CFileException(::GetLastError());
}

struct CreateArguments {
    DWORD access;
    DWORD disposition;
};

bool ArgumentsFor(unsigned flags, CreateArguments& out)
{
    // modeRead is 0, so it is what remains when no write bit is set; modeWrite and modeReadWrite
    // together give 3, which the default case refuses.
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
    // Runs before the arguments are checked, so a refused Open also leaves no file open.
    Close();
    CreateArguments args{};
    if (!fileName || !ArgumentsFor(openFlags, args))
        return false;
    file_.Reset(::CreateFileA(fileName, args.access, FILE_SHARE_READ, nullptr, args.disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    return file_.IsValid();
}

unsigned CFile::Read(void* buffer, unsigned count)
{
    DWORD read = 0;
    if (!::ReadFile(file_.Get(), buffer, count, &read, nullptr))
        ThrowLastError();
    return read;
}

void CFile::Write(const void* buffer, unsigned count)
{
    DWORD written = 0;
    if (!::WriteFile(file_.Get(), buffer, count, &written, nullptr))
        ThrowLastError();
    // A call that succeeds but writes fewer bytes is reported as a full disk.
    if (written != count)
        throw CFileException(ERROR_DISK_FULL);
}

ULONGLONG CFile::Seek(LONGLONG offset, unsigned from)
{
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position{};
    if (!::SetFilePointerEx(file_.Get(), distance, &position, from))
        ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER position{};
    // Moving by 0 from the current position reads it without changing it.
    if (!::SetFilePointerEx(file_.Get(), LARGE_INTEGER{}, &position, FILE_CURRENT))
        ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file_.Get(), &size))
        ThrowLastError();
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::Close()
{
    file_.Reset();
}
