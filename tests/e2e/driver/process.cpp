/*
 * Starts a program inside a job object and lets the caller wait for it, read its exit code or kill
 * it. Start prepares the job, the quoted command line and the environment block, creates the
 * process suspended, puts it in the job and only then lets it run. The Process it returns holds
 * two handles: the process handle answers waits and exit codes, the job handle ends the program
 * together with its descendants.
 */
#include "process.h"

#include "environment_block.h"
#include "last_error.h"

#include <stdexcept>

namespace uidriver {

namespace {

constexpr int kStartAttempts = 3;
constexpr DWORD kStartRetryMilliseconds = 250;

// Quotes one argument by the rules the C run time uses to split a command line.
void AppendQuoted(std::string& line, const std::string& arg)
{
    // An empty argument needs its quotes, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) {
        line += arg;
        return;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        const char c = arg[i];
        // A double-byte character goes whole: its trail byte may be 0x5C, which is no backslash.
        if (::IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < arg.size()) {
            line.append(backslashes, '\\');
            backslashes = 0;
            line.append(arg, i, 2);
            ++i;
            continue;
        }
        if (c == '\\') {
            // Held back until the next character shows whether a quote follows: x\"y has one
            // backslash, so 1 * 2 + 1 = 3 go before its quote.
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, '\\');
    line += '"';
}

fw::UniqueKernelHandle MakeKillOnCloseJob()
{
    fw::UniqueKernelHandle job(::CreateJobObjectA(nullptr, nullptr));
    if (!job)
        throw std::runtime_error("CreateJobObject: " + LastErrorText());
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
    // When the last handle to the job closes, Windows ends every process still in it.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof(limits)))
        throw std::runtime_error("SetInformationJobObject: " + LastErrorText());
    return job;
}

} // namespace

std::string QuoteCommandLine(const std::string& exe, const std::vector<std::string>& args)
{
    std::string line;
    AppendQuoted(line, exe);
    for (const auto& arg : args) {
        line += ' ';
        AppendQuoted(line, arg);
    }
    return line;
}

Process::Process(fw::UniqueKernelHandle job, fw::UniqueKernelHandle process, DWORD id)
    : job_(std::move(job))
    , process_(std::move(process))
    , id_(id)
{
}

Process Process::Start(const StartOptions& options)
{
    auto job = MakeKillOnCloseJob();
    std::string commandLine = QuoteCommandLine(options.exe, options.args);
    std::string environment = MakeEnvironmentBlock(options.environment);
    STARTUPINFOA startup {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info {};
    // Suspended until it is in the job, so that nothing it starts escapes. Wine on a loaded machine now and
    // then answers "internal error" to a start that works when tried again.
    bool started = false;
    for (int attempt = 0; attempt < kStartAttempts && !started; ++attempt) {
        if (attempt > 0)
            ::Sleep(kStartRetryMilliseconds);
        started = ::CreateProcessA(options.exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
            CREATE_SUSPENDED, environment.data(),
            options.workingFolder.empty() ? nullptr : options.workingFolder.c_str(), &startup, &info);
        // Other errors end the loop at once; an internal error gets up to three attempts, with 250
        // ms before the second and third.
        if (!started && ::GetLastError() != ERROR_INTERNAL_ERROR)
            break;
    }
    if (!started)
        throw std::runtime_error("cannot start " + options.exe + ": " + LastErrorText());
    fw::UniqueKernelHandle process(info.hProcess);
    fw::UniqueKernelHandle thread(info.hThread);
    if (!::AssignProcessToJobObject(job.Get(), process.Get())) {
        // Taken before TerminateProcess can overwrite the last error. The process is suspended and
        // outside the job, so closing the job would not end it.
        const std::string error = LastErrorText();
        ::TerminateProcess(process.Get(), 1);
        throw std::runtime_error("AssignProcessToJobObject: " + error);
    }
    ::ResumeThread(thread.Get());
    return Process(std::move(job), std::move(process), info.dwProcessId);
}

Process Process::Start(const std::string& exe, const std::vector<std::string>& args)
{
    StartOptions options;
    options.exe = exe;
    options.args = args;
    return Start(options);
}

bool Process::Wait(Timeout timeout) const
{
    return ::WaitForSingleObject(process_.Get(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

std::optional<DWORD> Process::ExitCode() const
{
    // A running process would report STILL_ACTIVE (259), which can also be a real exit code, so
    // the wait decides first.
    if (!Wait(Timeout { 0 }))
        return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.Get(), &code);
    return code;
}

void Process::Kill()
{
    ::TerminateJobObject(job_.Get(), 1);
    // TerminateJobObject can return before the process is gone. The wait covers the started
    // process, not its descendants.
    Wait();
}

} // namespace uidriver
