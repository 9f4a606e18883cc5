#pragma once
// Starting the program under test and owning it: the process and everything it starts live in a job
// that is closed, and so killed, when the Process object goes.
#include "poll.h"

#include "base/unique_handle.h"

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace uidriver {

struct StartOptions {
    std::string exe;
    std::vector<std::string> args;
    std::string workingFolder; // empty: the caller's
    std::vector<std::pair<std::string, std::string>> environment; // added to (or replacing in) the caller's
};

// The same in UTF-16, for paths and values the ANSI code page cannot spell.
struct WideStartOptions {
    std::wstring exe;
    std::vector<std::wstring> args;
    std::wstring workingFolder;
    std::vector<std::pair<std::wstring, std::wstring>> environment;
    // Handed down to the program under their values: inheritable handles of the caller's.
    std::vector<HANDLE> inherited = {};
    // The program's standard output (null: none given); handed down as well.
    HANDLE standardOutput = nullptr;
};

class Process {
public:
    // Throws std::runtime_error when the process cannot be started.
    static Process Start(const StartOptions& options);
    static Process Start(const WideStartOptions& options);
    static Process Start(const std::string& exe, const std::vector<std::string>& args = {});

    DWORD Id() const { return id_; }
    HANDLE Handle() const { return process_.Get(); }

    // True once the process has ended (waits at most timeout).
    bool Wait(Timeout timeout = kDefaultTimeout) const;
    // The exit code, or nothing while the process runs.
    std::optional<DWORD> ExitCode() const;
    // Ends the process and every process it started.
    void Kill();

private:
    Process(fw::UniqueKernelHandle job, fw::UniqueKernelHandle process, DWORD id);

    fw::UniqueKernelHandle job_;
    fw::UniqueKernelHandle process_;
    DWORD id_ = 0;
};

// The command line CreateProcess needs so that the program's argv equals args.
std::string QuoteCommandLine(const std::string& exe, const std::vector<std::string>& args);
std::wstring QuoteCommandLine(const std::wstring& exe, const std::vector<std::wstring>& args);

} // namespace uidriver
