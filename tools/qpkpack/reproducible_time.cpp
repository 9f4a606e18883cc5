#include "reproducible_time.h"

#include <windows.h>

#include <cstdlib>

namespace {

constexpr char kEpochVariable[] = "SOURCE_DATE_EPOCH";
// 1980-01-01 00:00:00.
constexpr std::uint32_t kFirstDosTime = (((0u << 9) | (1u << 5) | 1u) << 16);
// FILETIME's count of 100 ns from 1601 at 1970-01-01.
constexpr unsigned long long kUnixEpochFileTime = 116444736000000000ull;

} // namespace

bool ChooseReproducibleTime(bool asked, bool& reproducible, std::uint32_t& dosDate, CString& error)
{
    char text[32] = {};
    const DWORD length = ::GetEnvironmentVariableA(kEpochVariable, text, sizeof text);
    reproducible = asked || length > 0;
    dosDate = kFirstDosTime;
    if (length == 0)
        return true;
    char* end = nullptr;
    const unsigned long long seconds = length < sizeof text ? std::strtoull(text, &end, 10) : 0;
    const unsigned long long ticks = seconds * 10000000ull + kUnixEpochFileTime;
    // The time as given, in no zone: every machine writes the same fields.
    const FILETIME time { static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32) };
    WORD date = 0;
    WORD timeOfDay = 0;
    if (end == text || end == nullptr || *end != '\0' || seconds > 0xFFFFFFFFull
        || !::FileTimeToDosDateTime(&time, &date, &timeOfDay)) {
        error.Format(
            "%s must be a count of seconds from 1970 that a ZIP date can hold (1980 to 2107), not '%s'",
            kEpochVariable, text);
        return false;
    }
    dosDate = (static_cast<std::uint32_t>(date) << 16) | timeOfDay;
    return true;
}
