#pragma once
// One line on the console that shows how far long work has come, rewritten in place. Silent when standard
// output is a file or a pipe: logs get the summary, not a line per entry.
#include <windows.h>

class ProgressLine {
public:
    ProgressLine();
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Shows "<what> <detail>", the detail shortened from its start to fit; at most a few times a second
    // unless `now` asks for it at once.
    void Show(const char* what, const char* detail, bool now = false);
    // Clears the line, so that other output starts on a clean one.
    void Clear();

private:
    bool enabled_;
    bool shown_ = false;
    ULONGLONG lastShown_ = 0;
};
