/*
 * Draws white text with GDI into a memory bitmap, then turns each pixel's brightness into both
 * colour and opacity. Selection puts the previous object back at the end of its scope, which must
 * come before the selected font or bitmap is deleted. When the device context, font or bitmap
 * cannot be made, the result is empty, with zero width and height.
 */
#include "text_bitmap.h"

#include "base/unique_handle.h"

#include <windows.h>

#include <algorithm>

namespace {

constexpr int kPadding = 6;

// Keeps an object selected into a device context for its lifetime.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object)
        : dc_(dc)
        , previous_(::SelectObject(dc, object))
    {
    }
    ~Selection() { ::SelectObject(dc_, previous_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

} // namespace

TextBitmap RenderTextLine(const std::string& text)
{
    TextBitmap result;
    fw::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    // A negative height asks for a character height of 15 units, without the internal leading.
    fw::UniqueGdiObject font(::CreateFontA(-15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "Tahoma"));
    if (!dc || !font)
        return result;
    // Declared after dc and font, so it is undone before either is destroyed.
    Selection fontSelection(dc.Get(), font.Get());
    SIZE extent {};
    ::GetTextExtentPoint32A(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = extent.cx + 2 * kPadding;
    info.bmiHeader.biHeight = -(extent.cy + 2 * kPadding); // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    fw::UniqueGdiObject bitmap(::CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        return result;
    {
        Selection bitmapSelection(dc.Get(), bitmap.Get());
        ::SetBkMode(dc.Get(), TRANSPARENT);
        ::SetTextColor(dc.Get(), RGB(255, 255, 255));
        ::TextOutA(dc.Get(), kPadding, kPadding, text.c_str(), static_cast<int>(text.size()));
        ::GdiFlush();
    }

    result.width = info.bmiHeader.biWidth;
    // Undoes the sign that asked for top-down rows.
    result.height = -info.bmiHeader.biHeight;
    // Rows of 32-bit pixels need no padding, so bits and rgba can share one index.
    const auto* bgrx = static_cast<const std::uint8_t*>(bits);
    result.rgba.resize(static_cast<std::size_t>(result.width) * result.height * 4);
    for (std::size_t i = 0; i < result.rgba.size(); i += 4) {
        // White text on black: any channel is the coverage of the glyph at that pixel.
        const std::uint8_t coverage = std::max({ bgrx[i], bgrx[i + 1], bgrx[i + 2] });
        result.rgba[i] = result.rgba[i + 1] = result.rgba[i + 2] = coverage;
        // Alpha runs from 160 on the bare background to 255 at full coverage; a coverage of 128
        // gives 160 + 47 = 207.
        result.rgba[i + 3] = static_cast<std::uint8_t>(160 + coverage * 95 / 255);
    }
    return result;
}
