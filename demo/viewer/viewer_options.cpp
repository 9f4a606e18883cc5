/*
 * Scans the arguments from left to right and takes the one after a known option as its value, so a
 * repeated option overwrites the earlier one.
 */
#include "viewer_options.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kLongestCloseAfterSeconds = 86400;

unsigned ParseSeconds(const std::string& text)
{
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // The negated comparison also rejects NaN, which a plain "seconds <= 0" would let through.
    if (end == text.c_str() || *end != '\0' || !(seconds > 0) || seconds > kLongestCloseAfterSeconds)
        return 0;
    // Rounding up keeps a tiny positive time from becoming 0, which means no timer: 0.0001 seconds
    // gives 1 millisecond.
    return static_cast<unsigned>(std::ceil(seconds * 1000));
}

} // namespace

ViewerOptions ParseViewerOptions(const std::vector<std::string>& arguments)
{
    ViewerOptions options;
    // An option in last place has no value and is passed over.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "--close-after")
            options.closeAfterMilliseconds = ParseSeconds(arguments[++i]);
        else if (arguments[i] == "--screenshot")
            options.screenshotPath = arguments[++i];
    }
    return options;
}
