/*
 * Counts the pixels in which two images differ; a pixel counts once however many of its channels
 * differ.
 */
#include "pixels.h"

namespace uidriver {

std::size_t CountDifferentPixels(const Pixels& a, const Pixels& b)
{
    const std::size_t count = a.rgb.size() / 3;
    // A 2 x 2 image against a 3 x 1 one gives 4, the pixel count of the first.
    if (a.width != b.width || a.height != b.height)
        return count;
    std::size_t different = 0;
    for (std::size_t i = 0; i < a.rgb.size(); i += 3)
        if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2])
            ++different;
    return different;
}

} // namespace uidriver
