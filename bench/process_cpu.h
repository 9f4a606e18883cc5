#pragma once
// Processor time used so far by another process, all its threads together.
#include <windows.h>

#include <optional>
#include <string>

namespace bench {

class ProcessCpu {
public:
    // process: a handle to the process; programPath: the path it was started with, by which it is found
    // among the host's processes under Wine.
    ProcessCpu(HANDLE process, const std::string& programPath);
    // Seconds of processor time, or nothing when the system does not tell.
    std::optional<double> Seconds() const;

private:
    HANDLE process_;
    // The host's process entry ("Z:\proc\<pid>") under Wine, whose GetProcessTimes answers only for the
    // calling process; empty on Windows.
    std::string hostEntry_;
};

} // namespace bench
