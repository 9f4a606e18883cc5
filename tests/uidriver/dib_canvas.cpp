/*
 * Keeps a 32-bit bitmap selected into a memory device context, so that GDI drawing lands in memory
 * which Read copies out as packed RGB.
 */
#include "dib_canvas.h"

#include <stdexcept>

namespace uidriver {

DibCanvas::DibCanvas(std::uint32_t width, std::uint32_t height)
    : width_(width)
    , height_(height)
    , dc_(::CreateCompatibleDC(nullptr))
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height); // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The destructor does not run after a throw here, but nothing has been selected yet and the
    // members free themselves.
    if (!dc_ || !bitmap_ || width == 0 || height == 0)
        throw std::runtime_error("DibCanvas: no device context or bitmap");
    bits_ = static_cast<const std::uint8_t*>(bits);
    previous_ = ::SelectObject(dc_.Get(), bitmap_.Get());
}

// GDI does not delete a bitmap that is still selected, so the previous object goes back before the
// members are released.
DibCanvas::~DibCanvas() { ::SelectObject(dc_.Get(), previous_); }

Pixels DibCanvas::Read() const
{
    ::GdiFlush();
    Pixels pixels { width_, height_, {} };
    // The bitmap holds B, G, R, unused.
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    pixels.rgb.resize(count * 3);
    // Rows of 32-bit pixels need no padding, so the image is one run. Pixel 1 reads bytes 6, 5, 4
    // and fills 3, 4, 5.
    for (std::size_t i = 0; i < count; ++i) {
        pixels.rgb[i * 3] = bits_[i * 4 + 2];
        pixels.rgb[i * 3 + 1] = bits_[i * 4 + 1];
        pixels.rgb[i * 3 + 2] = bits_[i * 4];
    }
    return pixels;
}

} // namespace uidriver
