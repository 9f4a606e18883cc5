#pragma once
// Waiting for another process's user interface: poll a condition until it holds or time runs out.
#include <windows.h>

#include <chrono>
#include <cstdlib>

namespace uidriver {

using Timeout = std::chrono::milliseconds;
inline constexpr Timeout kDefaultTimeout { 10000 };

// Every wait of the driver lasts OFVIEW_TIMEOUT_SCALE times as long (default 1): programs under test that
// start slowly, as 32-bit ones do under qemu, get the same test with more time.
inline Timeout Scaled(Timeout timeout)
{
    static const long scale = [] {
        const char* text = std::getenv("OFVIEW_TIMEOUT_SCALE");
        const long value = text ? std::strtol(text, nullptr, 10) : 1;
        return value > 0 ? value : 1;
    }();
    return timeout * scale;
}

// Calls probe every interval until it returns a value that converts to true, and returns that
// value; after the timeout, returns the last (false) value.
template <typename Probe>
auto PollUntil(Probe probe, Timeout timeout = kDefaultTimeout, Timeout interval = Timeout { 20 })
    -> decltype(probe())
{
    const auto deadline = std::chrono::steady_clock::now() + Scaled(timeout);
    for (;;) {
        auto result = probe();
        if (result || std::chrono::steady_clock::now() >= deadline)
            return result;
        ::Sleep(static_cast<DWORD>(interval.count()));
    }
}

} // namespace uidriver
