#include "bench/process_cpu.h"

#include "bench/bench_clock.h"
#include "base/unique_handle.h"

#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace bench {
namespace {

constexpr char kHostProcesses[] = "Z:\\proc\\";
// The host's clock ticks of /proc/<pid>/stat (USER_HZ).
constexpr double kTicksPerSecond = 100.0;

std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool ContainsIgnoringCase(const std::string& text, const std::string& part)
{
    const auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    return lower(text).find(lower(part)) != std::string::npos;
}

// Under Wine every Windows process is a host process whose command line starts with the Windows one.
std::string FindHostEntry(const std::string& programPath)
{
    WIN32_FIND_DATAA found {};
    const fw::UniqueFindHandle find(::FindFirstFileA((std::string(kHostProcesses) + "*").c_str(), &found));
    if (!find)
        return {};
    do {
        if (!std::isdigit(static_cast<unsigned char>(found.cFileName[0])))
            continue;
        const std::string entry = std::string(kHostProcesses) + found.cFileName;
        // The program is the first word: a program that was given this path as an argument is not it.
        const std::string commandLine = ReadWhole(entry + "\\cmdline");
        if (ContainsIgnoringCase(commandLine.substr(0, commandLine.find('\0')), programPath))
            return entry;
    } while (::FindNextFileA(find.Get(), &found));
    return {};
}

std::optional<double> HostProcessSeconds(const std::string& entry)
{
    // Fields after the parenthesised name: state is the 3rd field, utime and stime the 14th and 15th.
    const std::string stat = ReadWhole(entry + "\\stat");
    const auto nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    double ticks = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number)
        if (number >= 14)
            ticks += std::strtod(field.c_str(), nullptr);
    return fields ? std::optional<double>(ticks / kTicksPerSecond) : std::nullopt;
}

} // namespace

ProcessCpu::ProcessCpu(HANDLE process, const std::string& programPath)
    : process_(process)
    , hostEntry_(FindHostEntry(programPath))
{
}

std::optional<double> ProcessCpu::Seconds() const
{
    if (!hostEntry_.empty())
        return HostProcessSeconds(hostEntry_);
    if (::GetFileAttributesA(kHostProcesses) != INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    FILETIME creation {};
    FILETIME exit {};
    FILETIME kernel {};
    FILETIME user {};
    if (!::GetProcessTimes(process_, &creation, &exit, &kernel, &user))
        return std::nullopt;
    return bench::Seconds(kernel) + bench::Seconds(user);
}

} // namespace bench
