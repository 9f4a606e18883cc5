#pragma once
// The CRC-32 of a file's bytes, which the writer needs before an encrypted entry's data: the encryption
// header's check byte comes from it.
#include "base/files.h"

#include <cstdint>

// CRC-32 of what is left of `file`, read a block at a time. Throws CFileException when a read fails, as
// the file's reads do.
std::uint32_t FileCrc(CFile& file);

// CRC-32 of the file at `path` into `crc`; 0, or -1 when it could not be read whole, which it reports on
// standard output (the crc is then 0). A file read whole is not reported: a package of many files would
// fill logs.
int ComputeFileCrc(const char* path, std::uint32_t& crc);
