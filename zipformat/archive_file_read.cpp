/*
 * Adapts an open CFile to the ArchiveRead callback: each call seeks, then reads, and a
 * CFileException becomes a count of zero.
 */
#include "zipformat/archive_file_read.h"

ArchiveRead FileArchiveRead(CFile& archive)
{
    return [&archive](std::uint64_t offset, unsigned char* data, std::size_t size) -> std::size_t {
        try {
            archive.Seek(static_cast<LONGLONG>(offset), CFile::begin);
            return archive.Read(data, static_cast<unsigned>(size));
        } catch (const CFileException&) {
            return 0;
        }
    };
}
