#pragma once
// Wall and processor time in seconds for the bench programs.
#include <windows.h>

namespace bench {

inline double Seconds(const FILETIME& time)
{
    return static_cast<double>(ULARGE_INTEGER { { time.dwLowDateTime, time.dwHighDateTime } }.QuadPart) / 1e7;
}

// The performance counter: one clock for all processes of the system.
inline double Now()
{
    LARGE_INTEGER counter {};
    LARGE_INTEGER frequency {};
    ::QueryPerformanceCounter(&counter);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

} // namespace bench
