/*
 * Computes a file's CRC-32 block by block, so memory use does not grow with the file; it returns
 * 0, or -1 when opening or reading fails.
 */
#include "archive/path_functions.h"

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

int ComputeFileCrc(const char* path, std::uint32_t& crc)
{
    constexpr std::size_t kBlock = 16384;
    crc = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return -1;
    std::vector<unsigned char> buffer(kBlock);
    uLong running = crc32(0L, Z_NULL, 0);
    int result = 0;
    for (;;) {
        const std::size_t read = std::fread(buffer.data(), 1, kBlock, file.get());
        // A short block is normal at the end: 20,000 bytes arrive as 16,384, then 3,616, then 0,
        // which ends the loop.
        if (read < kBlock && !std::feof(file.get())) {
            std::printf("error in reading %s\n", path);
            result = -1;
        }
        if (read > 0)
            running = crc32(running, buffer.data(), static_cast<uInt>(read));
        if (result == -1 || read == 0)
            break;
    }
    crc = static_cast<std::uint32_t>(running);
    return result;
}
