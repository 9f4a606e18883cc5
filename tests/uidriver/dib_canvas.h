#pragma once
// A 32-bit bitmap with a device context to draw into, read back as Pixels.
#include "pixels.h"

#include "base/unique_handle.h"

#include <windows.h>

namespace uidriver {

class DibCanvas {
public:
    // Throws std::runtime_error when the bitmap cannot be made.
    DibCanvas(std::uint32_t width, std::uint32_t height);
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC Dc() const { return dc_.Get(); }
    // What was drawn so far.
    Pixels Read() const;

private:
    std::uint32_t width_;
    std::uint32_t height_;
    fw::UniqueMemoryDc dc_;
    fw::UniqueGdiObject bitmap_;
    HGDIOBJ previous_ = nullptr;
    const std::uint8_t* bits_ = nullptr;
};

} // namespace uidriver
