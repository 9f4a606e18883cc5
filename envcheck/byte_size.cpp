/*
 * Divides a byte count by 1024 until it fits a unit and turns the last remainder into one rounded
 * decimal.
 */
#include "envcheck/byte_size.h"

#include <iterator>

namespace {

constexpr const char* kUnitFormats[] = {
    "%u B", "%u.%u KB", "%u.%u MB", "%u.%u GB", "%u.%u TB", "%u.%u PB", "%u.%u EB", "%u.%u ZB", "%u.%u YB",
};

} // namespace

CString FormatByteSize(std::uint64_t bytes)
{
    CString text;
    if (bytes < 1024) {
        text.Format(kUnitFormats[0], static_cast<unsigned>(bytes));
        return text;
    }
    std::uint64_t quotient = bytes;
    std::uint64_t remainder = 0;
    std::size_t steps = 0;
    while (quotient >= 1024 && steps + 1 < std::size(kUnitFormats)) {
        remainder = quotient % 1024;
        quotient /= 1024;
        ++steps;
    }
    // 1536 bytes leave quotient 1 and remainder 512: (5120 + 512) / 1024 = 5, hence "1.5 KB".
    std::uint64_t tenths = (remainder * 10 + 512) / 1024;
    // 1048575 bytes give 1023 and ten tenths; the carry makes "1024.0 KB" without a change of
    // unit.
    if (tenths == 10) {
        ++quotient;
        tenths = 0;
    }
    text.Format(kUnitFormats[steps], static_cast<unsigned>(quotient), static_cast<unsigned>(tenths));
    return text;
}
