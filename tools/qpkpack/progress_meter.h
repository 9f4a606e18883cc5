#pragma once
// The progress of work measured in bytes, on the console line: how many of all are done, at what rate,
// and the time left at that rate. One thread at a time.
#include "progress_line.h"

#include <windows.h>

#include <cstdint>

class ProgressMeter {
public:
    // `verb` says what the work does to the bytes ("packed", "checked").
    ProgressMeter(ProgressLine& line, const char* verb, std::uint64_t total);

    // `done` bytes are done; `detail` names what is being worked on.
    void Show(std::uint64_t done, const char* detail);
    void SetTotal(std::uint64_t total) { total_ = total; }

private:
    ProgressLine& line_;
    const char* verb_;
    std::uint64_t total_;
    ULONGLONG start_;
};
