/*
 * Works directly on a POSIX descriptor: Open stores it for the other calls, and Close puts the
 * object back to its unopened state. Opening reports failure by its result, while failed reads,
 * writes, seeks and length queries throw with errno as the code.
 */
#include "base/files.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool CFile::Open(const char* fileName, unsigned openFlags)
{
    Close();
    // modeRead is zero and cannot be tested for, so it is what remains when neither write bit is
    // set.
    const int access = (openFlags & modeReadWrite) ? O_RDWR : (openFlags & modeWrite) ? O_WRONLY : O_RDONLY;
    descriptor_ = ::open(fileName, access | ((openFlags & modeCreate) ? O_CREAT | O_TRUNC : 0), 0600);
    return descriptor_ >= 0;
}

unsigned CFile::Read(void* buffer, unsigned count)
{
    unsigned done = 0;
    // A single read may hand over fewer bytes than asked, so a result below count means the file
    // ended.
    while (done < count) {
        const ssize_t read = ::read(descriptor_, static_cast<char*>(buffer) + done, count - done);
        if (read < 0)
            throw CFileException(static_cast<DWORD>(errno));
        if (read == 0)
            break;
        done += static_cast<unsigned>(read);
    }
    return done;
}

void CFile::Write(const void* buffer, unsigned count)
{
    if (::write(descriptor_, buffer, count) != static_cast<ssize_t>(count))
        throw CFileException(static_cast<DWORD>(errno));
}

ULONGLONG CFile::Seek(LONGLONG offset, unsigned from)
{
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t at = ::lseek(descriptor_, static_cast<off_t>(offset), whence);
    if (at < 0)
        throw CFileException(static_cast<DWORD>(errno));
    return static_cast<ULONGLONG>(at);
}

ULONGLONG CFile::GetLength() const
{
    struct stat status { };
    if (::fstat(descriptor_, &status) != 0)
        throw CFileException(static_cast<DWORD>(errno));
    return static_cast<ULONGLONG>(status.st_size);
}

void CFile::Close()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}
