#pragma once
// Waiting for another process's user interface: poll a condition until it holds or time runs out.
#include <windows.h>

#include <chrono>

namespace uidriver {

using Timeout = std::chrono::milliseconds;
inline constexpr Timeout kDefaultTimeout { 10000 };

// Calls probe every interval until it returns a value that converts to true, and returns that
// value; after the timeout, returns the last (false) value.
template <typename Probe>
auto PollUntil(Probe probe, Timeout timeout = kDefaultTimeout, Timeout interval = Timeout { 20 })
    -> decltype(probe())
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto result = probe();
        if (result || std::chrono::steady_clock::now() >= deadline)
            return result;
        ::Sleep(static_cast<DWORD>(interval.count()));
    }
}

} // namespace uidriver
