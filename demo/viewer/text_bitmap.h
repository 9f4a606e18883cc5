#pragma once
// One line of text drawn by GDI into RGBA pixels (top row first): light text on a translucent dark box,
// ready for a texture.
#include <cstdint>
#include <string>
#include <vector>

struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

TextBitmap RenderTextLine(const std::string& text);
