// One entry's copy, natively, for callgrind: on one thread (reading and decrypting, inflating and checking
// in turn) or pipelined (reading and decrypting, inflating and the CRC-32, writing, each on a thread of its
// own). The plain bytes are checked and dropped: writes through Wine are timed by bench/run.
#include "engine/entry_copy.h"
#include "zipformat/zip_fields.h"

#include <unzip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const bool pipelined = argc == 5 && std::strcmp(argv[4], "pipelined") == 0;
    if (argc != 5 || (!pipelined && std::strcmp(argv[4], "one-thread") != 0)) {
        std::fprintf(
            stderr, "usage: core_profile <package> <entry number> <password> one-thread|pipelined\n");
        return 2;
    }
    unzFile reader = unzOpen64(argv[1]);
    std::FILE* package = std::fopen(argv[1], "rb");
    const ArchiveRead packageRead = [package](std::uint64_t offset, unsigned char* data, std::size_t size) {
        return fseeko(package, static_cast<off_t>(offset), SEEK_SET) == 0 ? std::fread(data, 1, size, package)
                                                                          : 0;
    };
    int status = reader ? unzGoToFirstFile(reader) : UNZ_BADZIPFILE;
    for (int i = std::atoi(argv[2]); status == UNZ_OK && i > 0; --i)
        status = unzGoToNextFile(reader);
    unz_file_info64 info {};
    if (!package || status != UNZ_OK
        || unzGetCurrentFileInfo64(reader, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
        || unzOpenCurrentFile3(reader, nullptr, nullptr, 1, argv[3]) != UNZ_OK) {
        std::fprintf(stderr, "core_profile: no such entry\n");
        return 1;
    }
    // The copy starts at the encryption header, which the zip library has just read past.
    const std::uint64_t dataStart
        = unzGetCurrentFileZStreamPos64(reader) - (*argv[3] ? kEncryptionHeaderSize : 0);
    unzCloseCurrentFile(reader);
    EntryRecord record;
    record.method = static_cast<std::uint16_t>(info.compression_method);
    record.crc = static_cast<std::uint32_t>(info.crc);
    record.packedSize = info.compressed_size;
    record.size = info.uncompressed_size;
    const auto discard = [](const char*, unsigned) { return true; };
    const auto start = std::chrono::steady_clock::now();
    const bool whole
        = CopyEntry(packageRead, argv[3], record, dataStart, discard, nullptr, pipelined ? 0 : UINT64_MAX)
        == EntryCopy::Complete;
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    unzClose(reader);
    std::fclose(package);
    std::printf("%s: %llu bytes, method %lu, %s, %.3f s\n", argv[4],
        static_cast<unsigned long long>(info.uncompressed_size), info.compression_method,
        whole ? "whole" : "FAILED", seconds.count());
    return whole ? 0 : 1;
}
