#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace uidriver {

// A PNG file (8-bit RGB, no interlace) of width x height pixels given as rows of R, G, B bytes, top row
// first.
std::string EncodePng(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb);

} // namespace uidriver
