/*
 * Writes a PNG in memory: the rows are checked against the size, prefixed with filter bytes,
 * compressed by zlib as one stream, and wrapped with the header and end marker in chunks. The
 * chunk order IHDR, IDAT, IEND is fixed by the format.
 */
#include "png.h"

#include <zlib.h>

#include <stdexcept>

namespace uidriver {

namespace {

void AppendBigEndian(std::string& out, std::uint32_t value)
{
    // Highest byte first, as PNG stores its integers: 258 becomes 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// Length, type, data, and the CRC over type and data.
void AppendChunk(std::string& out, const char (&type)[5], const std::string& data)
{
    // The length counts the data alone, without the type or the CRC; IEND therefore has length 0.
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    AppendBigEndian(out,
        static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

} // namespace

std::string EncodePng(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb)
{
    // Widened before multiplying, so the product is not confined to 32 bits where size_t is
    // larger.
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    if (rgb.size() != stride * height)
        throw std::invalid_argument("EncodePng: pixel data does not match the size");

    // Each row starts with its filter type: 0, none.
    std::string raw;
    // One filter byte per row: a 2 x 2 image has a stride of 6 and takes (6 + 1) * 2 = 14 bytes.
    raw.reserve((stride + 1) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(rgb.data()) + y * stride, stride);
    }
    // The worst-case size goes in; compress replaces it with the size really used, to which the
    // buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()))
        != Z_OK)
        throw std::runtime_error("EncodePng: compress failed");
    packed.resize(packedSize);

    std::string header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    // The length is given because the bytes include NULs, at which the string would otherwise end.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, filtering 0, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", {});
    return png;
}

} // namespace uidriver
