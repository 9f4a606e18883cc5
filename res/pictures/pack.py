#!/usr/bin/env python3
"""Writes the launcher's picture files from raw pixels (as ImageMagick's rgb:/rgba:/gray: output gives them),
so their layout is exactly what the resource scripts promise:

  pack.py bmp24 WIDTH HEIGHT in.rgb out.bmp        24-bit DIB, 40-byte header, uncompressed
  pack.py bmp8 WIDTH HEIGHT in.gray out.bmp        8-bit DIB with a 256-grey palette
  pack.py ico out.ico SIZE:in.rgba ...             icon, every image 32 bits; 256 px stored as PNG
"""
import struct
import sys
import zlib


def dib_header(width, height, bits, colors=0, image_size=0):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, image_size, 2835, 2835, colors, colors)


def bottom_up_rows(pixels, width, height, bytes_per_pixel):
    """Rows bottom first, each padded to four bytes, as a DIB stores them."""
    stride = width * bytes_per_pixel
    pad = b'\0' * ((4 - stride % 4) % 4)
    return b''.join(pixels[y * stride:(y + 1) * stride] + pad for y in reversed(range(height)))


def file_header(offset, data_size):
    return b'BM' + struct.pack('<IHHI', offset + data_size, 0, 0, offset)


def bmp24(width, height, rgb):
    bgr = bytearray(rgb)
    bgr[0::3], bgr[2::3] = rgb[2::3], rgb[0::3]
    rows = bottom_up_rows(bytes(bgr), width, height, 3)
    header = dib_header(width, height, 24, image_size=len(rows))
    return file_header(14 + len(header), len(rows)) + header + rows


def bmp8(width, height, gray):
    rows = bottom_up_rows(gray, width, height, 1)
    palette = b''.join(bytes((g, g, g, 0)) for g in range(256))
    header = dib_header(width, height, 8, colors=256, image_size=len(rows)) + palette
    return file_header(14 + len(header), len(rows)) + header + rows


def icon_bitmap(size, rgba):
    """A 32-bit icon image: BGRA rows bottom first, then the AND mask (set where fully transparent)."""
    bgra = bytearray(rgba)
    bgra[0::4], bgra[2::4] = rgba[2::4], rgba[0::4]
    colour = bottom_up_rows(bytes(bgra), size, size, 4)
    mask_stride = (size + 31) // 32 * 4
    mask = bytearray()
    for y in reversed(range(size)):
        row = bytearray(mask_stride)
        for x in range(size):
            if rgba[(y * size + x) * 4 + 3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return dib_header(size, size * 2, 32, image_size=len(colour) + len(mask)) + colour + bytes(mask)


def png(size, rgba):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    stride = size * 4
    raw = b''.join(b'\0' + rgba[y * stride:(y + 1) * stride] for y in range(size))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def ico(images):
    """images: (size, rgba) in the order the icon directory lists them."""
    blobs = [png(size, rgba) if size >= 256 else icon_bitmap(size, rgba) for size, rgba in images]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (size, _), blob in zip(images, blobs):
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    return out + b''.join(blobs)


def read(path, expected_size):
    with open(path, 'rb') as f:
        data = f.read()
    if len(data) != expected_size:
        sys.exit(f'pack.py: {path} holds {len(data)} bytes, expected {expected_size}')
    return data


def main(args):
    kind = args[0]
    if kind in ('bmp24', 'bmp8'):
        width, height, source, target = int(args[1]), int(args[2]), args[3], args[4]
        channels = 3 if kind == 'bmp24' else 1
        pixels = read(source, width * height * channels)
        data = bmp24(width, height, pixels) if kind == 'bmp24' else bmp8(width, height, pixels)
    elif kind == 'ico':
        target = args[1]
        images = []
        for entry in args[2:]:
            size, source = entry.split(':', 1)
            images.append((int(size), read(source, int(size) * int(size) * 4)))
        data = ico(images)
    else:
        sys.exit(f'pack.py: unknown kind {kind}')
    with open(target, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main(sys.argv[1:])
