#pragma once
// Command-line options, for demos and tests; the launcher passes none.
//   --close-after <seconds>   close the window by itself after that many seconds
//   --screenshot <png path>   save the first frame drawn as a PNG file (exit code 2 when it cannot be
//                             written)
#include <string>
#include <vector>

struct ViewerOptions {
    unsigned closeAfterMilliseconds = 0; // 0: stay until the user closes the window
    std::string screenshotPath;
};

// Unknown arguments are ignored; a malformed number leaves its option unset.
ViewerOptions ParseViewerOptions(const std::vector<std::string>& arguments);
