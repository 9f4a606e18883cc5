#include "package_file.h"

#include "zipformat/zip_end_records.h"

namespace {

PackageFile& Self(voidpf opaque) { return *static_cast<PackageFile*>(opaque); }

} // namespace

PackageFile::PackageFile()
{
    operations_.zopen64_file = Open;
    operations_.zread_file = Read;
    operations_.zwrite_file = Write;
    operations_.ztell64_file = Tell;
    operations_.zseek64_file = Seek;
    operations_.zclose_file = Close;
    operations_.zerror_file = TestError;
    operations_.opaque = this;
}

bool PackageFile::Create(const char* path)
{
    // Read as well: the end records are completed from what the zip library wrote last.
    return file_.Open(path, CFile::modeCreate | CFile::modeReadWrite);
}

void PackageFile::Fail(DWORD error)
{
    if (error_ == 0)
        error_ = error != 0 ? error : ERROR_WRITE_FAULT;
}

voidpf PackageFile::Open(voidpf opaque, const void*, int)
{
    return Self(opaque).file_.IsOpen() ? opaque : nullptr;
}

uLong PackageFile::Read(voidpf opaque, voidpf, void* buffer, uLong size)
{
    try {
        return Self(opaque).file_.Read(buffer, size);
    } catch (const CFileException& e) {
        Self(opaque).Fail(static_cast<DWORD>(e.m_lOsError));
    }
    return 0;
}

uLong PackageFile::Write(voidpf opaque, voidpf, const void* buffer, uLong size)
{
    try {
        Self(opaque).file_.Write(buffer, size);
        return size;
    } catch (const CFileException& e) {
        Self(opaque).Fail(static_cast<DWORD>(e.m_lOsError));
    }
    return 0;
}

ZPOS64_T PackageFile::Tell(voidpf opaque, voidpf)
{
    try {
        return Self(opaque).file_.GetPosition();
    } catch (const CFileException& e) {
        Self(opaque).Fail(static_cast<DWORD>(e.m_lOsError));
    }
    return static_cast<ZPOS64_T>(-1);
}

long PackageFile::Seek(voidpf opaque, voidpf, ZPOS64_T offset, int origin)
{
    const unsigned from = origin == ZLIB_FILEFUNC_SEEK_END ? CFile::end
        : origin == ZLIB_FILEFUNC_SEEK_CUR                 ? CFile::current
                                                           : CFile::begin;
    try {
        Self(opaque).file_.Seek(static_cast<LONGLONG>(offset), from);
        return 0;
    } catch (const CFileException& e) {
        Self(opaque).Fail(static_cast<DWORD>(e.m_lOsError));
    }
    return -1;
}

int PackageFile::Close(voidpf opaque, voidpf)
{
    PackageFile& self = Self(opaque);
    int status = 0;
    if (self.finishedEntries_ != 0 && self.error_ == 0) {
        try {
            AddZip64EndRecords(self.file_, self.finishedEntries_);
        } catch (const CFileException& e) {
            self.Fail(static_cast<DWORD>(e.m_lOsError));
            status = -1;
        }
    }
    self.file_.Close();
    return status;
}

int PackageFile::TestError(voidpf opaque, voidpf) { return Self(opaque).error_ != 0 ? 1 : 0; }
