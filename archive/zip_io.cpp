#include "archive/zip_io.h"

#include "archive/zip_io_state.h"
#include "base/mbcs.h"
#include "zipformat/zip64_sizes.h"
#include "zipformat/zip_end_records.h"

#include <algorithm>
#include <cstring>
#include <memory>

// skZipIO: construction, settings and the small queries both sides share.
skZipIO::skZipIO()
    : state_(std::make_unique<skZipIOState>())
{
    skZipIO::InitFileOperations();
}

skZipIO::~skZipIO()
{
    // Callers close first; closing here only keeps a forgotten handle from leaking.
    skZipIO::CloseUnzip();
    skZipIO::CloseZip();
}

void skZipIO::SetPassword(const char* password) { state_->password = password; }

void skZipIO::SetCompression(int level, bool recurse)
{
    state_->level = level;
    state_->recurse = recurse;
    state_->method = level != 0 ? Z_DEFLATED : 0;
}

CString skZipIO::GetCurrentName() { return state_->currentName; }

std::uint32_t skZipIO::GetCurrentSize(bool compressed)
{
    const unz_file_info64& info = state_->currentInfo;
    const std::uint64_t size = compressed ? info.compressed_size : info.uncompressed_size;
    // The 32-bit fields' own "see the Zip64 record": the low half of a bigger size would pass for a small
    // one.
    return static_cast<std::uint32_t>(std::min(size, kZip32SizeLimit));
}

bool skZipIO::EndsWithSeparator(const char* text) { return fw::EndsWithSeparator(text); }

bool skZipIO::IsExcludedName(const char* name) { return std::strspn(name, ".") == std::strlen(name); }

// The file-operation table through which minizip reads and writes archives: every call lands on a CFile,
// either the caller's stream or one the table opened itself. Offsets are 64-bit on every architecture, so
// archives may pass 4 GiB. No exception may cross back into minizip.
namespace {

CFile* StreamOf(voidpf stream) { return static_cast<CFile*>(stream); }

skZipIOState& StateOf(voidpf opaque) { return *static_cast<skZipIOState*>(opaque); }

// Keeps the first failure of a write-side operation: later calls only repeat its consequences.
void NoteArchiveError(voidpf opaque, DWORD error)
{
    DWORD& noted = StateOf(opaque).lastFailure.archiveError;
    if (noted == 0)
        noted = error != 0 ? error : ERROR_WRITE_FAULT;
}

voidpf ZCALLBACK OpenOperation(voidpf opaque, const void* name, int mode)
{
    try {
        return StateOf(opaque).owner->IoOpen(static_cast<const char*>(name), mode);
    } catch (...) {
        return nullptr;
    }
}

uLong ZCALLBACK ReadOperation(voidpf, voidpf stream, void* buffer, uLong size)
{
    try {
        return StreamOf(stream)->Read(buffer, static_cast<unsigned>(size));
    } catch (...) {
        return 0;
    }
}

uLong ZCALLBACK WriteOperation(voidpf opaque, voidpf stream, const void* buffer, uLong size)
{
    try {
        StreamOf(stream)->Write(buffer, static_cast<unsigned>(size));
        return size;
    } catch (const CFileException& e) {
        NoteArchiveError(opaque, static_cast<DWORD>(e.m_lOsError));
    } catch (...) {
        NoteArchiveError(opaque, 0);
    }
    return 0;
}

ZPOS64_T ZCALLBACK TellOperation(voidpf, voidpf stream)
{
    try {
        return StreamOf(stream)->GetPosition();
    } catch (...) {
        return static_cast<ZPOS64_T>(-1);
    }
}

long ZCALLBACK SeekOperation(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin)
{
    if (origin != ZLIB_FILEFUNC_SEEK_SET && origin != ZLIB_FILEFUNC_SEEK_CUR
        && origin != ZLIB_FILEFUNC_SEEK_END)
        return -1;
    try {
        StreamOf(stream)->Seek(static_cast<LONGLONG>(offset), static_cast<unsigned>(origin));
        return 0;
    } catch (const CFileException& e) {
        NoteArchiveError(opaque, static_cast<DWORD>(e.m_lOsError));
    } catch (...) {
        NoteArchiveError(opaque, 0);
    }
    return -1;
}

// A finished archive gets the end records its entry count needs before its stream closes.
int ZCALLBACK CloseOperation(voidpf opaque, voidpf stream)
{
    skZipIOState& state = StateOf(opaque);
    int status = 0;
    if (state.finishingArchive) {
        try {
            AddZip64EndRecords(*StreamOf(stream), state.entriesOpened);
        } catch (const CFileException& e) {
            NoteArchiveError(opaque, static_cast<DWORD>(e.m_lOsError));
            status = -1;
        } catch (...) {
            NoteArchiveError(opaque, 0);
            status = -1;
        }
    }
    state.owner->IoClose();
    return status;
}

int ZCALLBACK TestErrorOperation(voidpf, voidpf) { return 0; }

// minizip's open mode as CFile flags; false for a mode the table does not serve.
bool FlagsForMode(int mode, unsigned& flags)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ)
        flags = CFile::modeRead;
    else if (mode & ZLIB_FILEFUNC_MODE_EXISTING)
        flags = CFile::modeReadWrite;
    else if (mode & ZLIB_FILEFUNC_MODE_CREATE)
        // Read as well: the end records are completed from what the zip library wrote last.
        flags = CFile::modeCreate | CFile::modeReadWrite;
    else
        return false;
    return true;
}

} // namespace

CFile* skZipIO::IoOpen(const char* name, int mode)
{
    if (state_->stream)
        return state_->stream;
    unsigned flags = 0;
    if (!FlagsForMode(mode, flags))
        return nullptr;
    auto file = std::make_unique<CFile>();
    if (!file->Open(name, flags))
        return nullptr;
    state_->ownedStream = std::move(file);
    state_->stream = state_->ownedStream.get();
    return state_->stream;
}

void skZipIO::IoClose()
{
    if (!state_->ownedStream)
        return;
    state_->ownedStream.reset();
    state_->stream = nullptr;
}

void skZipIO::InitFileOperations()
{
    state_->owner = this;
    zlib_filefunc64_def& table = state_->fileOperations;
    table = {};
    table.zopen64_file = OpenOperation;
    table.zread_file = ReadOperation;
    table.zwrite_file = WriteOperation;
    table.ztell64_file = TellOperation;
    table.zseek64_file = SeekOperation;
    table.zclose_file = CloseOperation;
    table.zerror_file = TestErrorOperation;
    table.opaque = state_.get();
}
