// The file-operation table through which minizip reads and writes archives: every call lands on a CFile,
// either the caller's stream or one the table opened itself. No exception may cross back into minizip.
#include "archive/zip_io.h"

#include "archive/zip_io_state.h"

#include <memory>

namespace {

// The handle minizip passes back is the CFile pointer that OpenOperation returned.
CFile* StreamOf(voidpf stream)
{
    return static_cast<CFile*>(stream);
}

voidpf ZCALLBACK OpenOperation(voidpf opaque, const char* name, int mode)
{
    try {
        return static_cast<skZipIO*>(opaque)->IoOpen(name, mode);
    } catch (...) {
        return nullptr;
    }
}

// A failed read looks like the end of the file: minizip gets 0 bytes and notices the shortfall
// against what it asked for.
uLong ZCALLBACK ReadOperation(voidpf, voidpf stream, void* buffer, uLong size)
{
    try {
        return StreamOf(stream)->Read(buffer, static_cast<unsigned>(size));
    } catch (...) {
        return 0;
    }
}

// Write either takes the whole block or throws, so the answer is `size` or 0, never a partial
// count.
uLong ZCALLBACK WriteOperation(voidpf, voidpf stream, const void* buffer, uLong size)
{
    try {
        StreamOf(stream)->Write(buffer, static_cast<unsigned>(size));
        return size;
    } catch (...) {
        return 0;
    }
}

long ZCALLBACK TellOperation(voidpf, voidpf stream)
{
    try {
        return static_cast<long>(StreamOf(stream)->GetPosition());
    } catch (...) {
        return -1;
    }
}

long ZCALLBACK SeekOperation(voidpf, voidpf stream, uLong offset, int origin)
{
    // The origin is handed to CFile as the same number, so values outside these three are refused
    // first.
    if (origin != ZLIB_FILEFUNC_SEEK_SET && origin != ZLIB_FILEFUNC_SEEK_CUR && origin != ZLIB_FILEFUNC_SEEK_END)
        return -1;
    try {
        StreamOf(stream)->Seek(static_cast<LONGLONG>(offset), static_cast<unsigned>(origin));
        return 0;
    } catch (...) {
        return -1;
    }
}

// Ignores the handle, since IoClose decides by ownership whether there is a file to close.
int ZCALLBACK CloseOperation(voidpf opaque, voidpf)
{
    static_cast<skZipIO*>(opaque)->IoClose();
    return 0;
}

int ZCALLBACK TestErrorOperation(voidpf, voidpf)
{
    return 0;
}

// minizip's open mode as CFile flags; false for a mode the table does not serve.
bool FlagsForMode(int mode, unsigned& flags)
{
    // Both access bits are compared, not just the read bit. Read with existing (1+4) masks to 1
    // and opens read-only; read, write and create (1+2+8) masks to 3 and goes on to the create
    // branch.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ)
        flags = CFile::modeRead;
    else if (mode & ZLIB_FILEFUNC_MODE_EXISTING)
        flags = CFile::modeReadWrite;
    else if (mode & ZLIB_FILEFUNC_MODE_CREATE)
        flags = CFile::modeCreate | CFile::modeWrite;
    else
        return false;
    return true;
}

} // namespace

CFile* skZipIO::IoOpen(const char* name, int mode)
{
    // A stream set before the open wins, and the name, null in that case, is not looked at.
    if (state_->stream)
        return state_->stream;
    unsigned flags = 0;
    if (!FlagsForMode(mode, flags))
        return nullptr;
    auto file = std::make_unique<CFile>();
    if (!file->Open(name, flags))
        return nullptr;
    // Stored only after a successful open, so a failed one leaves the state as it was.
    state_->ownedStream = std::move(file);
    state_->stream = state_->ownedStream.get();
    return state_->stream;
}

void skZipIO::IoClose()
{
    // The caller's stream is left open, and its pointer stays until the reader or writer is
    // closed.
    if (!state_->ownedStream)
        return;
    state_->ownedStream.reset();
    state_->stream = nullptr;
}

void skZipIO::InitFileOperations()
{
    zlib_filefunc_def& table = state_->fileOperations;
    table = {};
    table.zopen_file = OpenOperation;
    table.zread_file = ReadOperation;
    table.zwrite_file = WriteOperation;
    table.ztell_file = TellOperation;
    table.zseek_file = SeekOperation;
    table.zclose_file = CloseOperation;
    table.zerror_file = TestErrorOperation;
    // A raw pointer to this object, through which the open and close operations find their way
    // back.
    table.opaque = this;
}
