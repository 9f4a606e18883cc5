#include "archive/file_crc.h"

#include "engine/entry_copy.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

std::uint32_t FileCrc(CFile& file)
{
    std::vector<unsigned char> buffer(kCopyBlock);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (unsigned filled; (filled = file.Read(buffer.data(), static_cast<unsigned>(buffer.size()))) != 0;)
        crc = crc32(crc, buffer.data(), filled);
    return static_cast<std::uint32_t>(crc);
}

int ComputeFileCrc(const char* path, std::uint32_t& crc)
{
    crc = 0;
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return -1;
    try {
        crc = FileCrc(file);
        return 0;
    } catch (const CFileException&) {
        std::printf("error in reading %s\n", path);
        return -1;
    }
}
