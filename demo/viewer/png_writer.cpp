/*
 * Writes an RGB image as a PNG file, built wholly in memory and saved at the end. Rows are
 * prefixed with a filter byte, compressed by zlib into one data chunk and placed between the
 * header and end chunks.
 */
#include "png_writer.h"

#include <zlib.h>

#include <fstream>

namespace {

// PNG integers are big-endian: 800 is written as 00 00 03 20.
void AppendUint32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendChunk(std::string& out, const char* type, const std::string& data)
{
    // The checksum covers type and data but not the length, so these two are joined first.
    std::string chunk(type, 4);
    chunk += data;
    AppendUint32(out, static_cast<std::uint32_t>(data.size()));
    out += chunk;
    AppendUint32(
        out, crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size())));
}

} // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb)
{
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    // The exact size match keeps the row copies below inside the buffer.
    if (width <= 0 || height <= 0 || rgb.size() != stride * height)
        return false;

    // Every row starts with its filter type: 0, none.
    std::vector<Bytef> raw;
    raw.reserve((stride + 1) * height);
    for (int row = 0; row < height; ++row) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + row * stride, rgb.begin() + (row + 1) * stride);
    }
    // An upper limit for the buffer; compress replaces it with the size actually used, to which
    // the string is then cut.
    uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string compressed(compressedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize, raw.data(),
            static_cast<uLong>(raw.size()))
        != Z_OK)
        return false;
    compressed.resize(compressedSize);

    std::string header;
    AppendUint32(header, static_cast<std::uint32_t>(width));
    AppendUint32(header, static_cast<std::uint32_t>(height));
    // The explicit length is needed because the string contains zero bytes.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, adaptive filters, no interlace

    std::string file("\x89PNG\r\n\x1A\n", 8);
    AppendChunk(file, "IHDR", header);
    AppendChunk(file, "IDAT", compressed);
    AppendChunk(file, "IEND", "");

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    // Flushing first brings buffered write errors into the result; a file that did not open also
    // gives false.
    return static_cast<bool>(out.flush());
}
