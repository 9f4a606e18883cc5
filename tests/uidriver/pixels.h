#pragma once
#include <cstdint>
#include <vector>

namespace uidriver {

// An image as rows of R, G, B bytes, top row first.
struct Pixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;
};

// How many pixels differ between two images of the same size (all of them when the sizes differ).
std::size_t CountDifferentPixels(const Pixels& a, const Pixels& b);

} // namespace uidriver
