#pragma once
// Writes 8-bit RGB pixels (top row first, no padding) as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
