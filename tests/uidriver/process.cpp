/*
 * Starts programs under test inside a job object that ends them, and whatever they start, when the
 * job's last handle closes. The ANSI overloads of Start convert their options and hand over to the
 * wide one, which builds the command line and environment, creates the process suspended, puts it
 * in the job and only then lets it run. The resulting Process owns the job and process handles;
 * waiting, the exit code and killing all work through them.
 */
#include "process.h"

#include "environment_block.h"
#include "last_error.h"
#include "text_encoding.h"

#include <stdexcept>

namespace uidriver {

namespace {

// At most three tries with two pauses between them, so a start that keeps failing adds half a
// second of waiting.
constexpr int kStartAttempts = 3;
constexpr DWORD kStartRetryMilliseconds = 250;

// Quotes one argument by the rules the C run time uses to split a command line.
template <class Char> void AppendQuoted(std::basic_string<Char>& line, const std::basic_string<Char>& arg)
{
    // Ends in NUL because find_first_of takes it as a C string.
    static constexpr Char kSpecial[] = { ' ', '\t', '\n', '\v', '"', '\0' };
    // An empty argument must be quoted, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(kSpecial) == std::basic_string<Char>::npos) {
        line += arg;
        return;
    }
    line += '"';
    // Backslashes are held back until the next character shows whether they stand before a quote.
    std::size_t backslashes = 0;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        const Char c = arg[i];
        // A double-byte character goes whole: its trail byte may be 0x5C, which is no backslash.
        if constexpr (sizeof(Char) == 1) {
            if (::IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < arg.size()) {
                // These backslashes do not precede a quote, so they are written as they are.
                line.append(backslashes, '\\');
                backslashes = 0;
                line.append(arg, i, 2);
                ++i;
                continue;
            }
        }
        if (c == '\\') {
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
    // Even if the test process ends without cleaning up, the system closes its handles and the job
    // takes the programs with it.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof(limits)))
        throw std::runtime_error("SetInformationJobObject: " + LastErrorText());
    return job;
}

template <class Char>
std::basic_string<Char> QuoteCommandLineOf(
    const std::basic_string<Char>& exe, const std::vector<std::basic_string<Char>>& args)
{
    std::basic_string<Char> line;
    AppendQuoted(line, exe);
    for (const auto& arg : args) {
        line += ' ';
        AppendQuoted(line, arg);
    }
    return line;
}

} // namespace

std::string QuoteCommandLine(const std::string& exe, const std::vector<std::string>& args)
{
    return QuoteCommandLineOf(exe, args);
}

std::wstring QuoteCommandLine(const std::wstring& exe, const std::vector<std::wstring>& args)
{
    return QuoteCommandLineOf(exe, args);
}

Process::Process(fw::UniqueKernelHandle job, fw::UniqueKernelHandle process, DWORD id)
    : job_(std::move(job))
    , process_(std::move(process))
    , id_(id)
{
}

Process Process::Start(const StartOptions& options)
{
    WideStartOptions wide { WideFromAnsi(options.exe), {}, WideFromAnsi(options.workingFolder), {} };
    for (const std::string& arg : options.args)
        wide.args.push_back(WideFromAnsi(arg));
    for (const auto& [name, value] : options.environment)
        wide.environment.emplace_back(WideFromAnsi(name), WideFromAnsi(value));
    return Start(wide);
}

Process Process::Start(const WideStartOptions& options)
{
    auto job = MakeKillOnCloseJob();
    // Kept in a modifiable string, because CreateProcessW may write to the command line it is
    // given.
    std::wstring commandLine = QuoteCommandLine(options.exe, options.args);
    std::wstring environment = MakeEnvironmentBlock(options.environment);
    STARTUPINFOW startup {};
    startup.cb = sizeof(startup);
    if (options.standardOutput) {
        // With this flag all three standard handles come from the structure; input and error stay
        // null.
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = options.standardOutput;
    }
    // The flag lets every inheritable handle of this process through, not just those listed, and a
    // handle that is not inheritable does not pass even if it is listed.
    const BOOL inherit = !options.inherited.empty() || options.standardOutput;
    PROCESS_INFORMATION info {};
    // Suspended until it is in the job, so that nothing it starts escapes. Wine on a loaded machine now and
    // then answers "internal error" to a start that works when tried again.
    bool started = false;
    for (int attempt = 0; attempt < kStartAttempts && !started; ++attempt) {
        if (attempt > 0)
            ::Sleep(kStartRetryMilliseconds);
        started = ::CreateProcessW(options.exe.c_str(), commandLine.data(), nullptr, nullptr, inherit,
            CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, environment.data(),
            options.workingFolder.empty() ? nullptr : options.workingFolder.c_str(), &startup, &info);
        // Only the internal error is worth another try; others, such as a missing file, are
        // reported at once.
        if (!started && ::GetLastError() != ERROR_INTERNAL_ERROR)
            break;
    }
    if (!started)
        throw std::runtime_error("cannot start " + AnsiFromWide(options.exe) + ": " + LastErrorText());
    // Owned from here on, so both handles are closed on every way out.
    fw::UniqueKernelHandle process(info.hProcess);
    fw::UniqueKernelHandle thread(info.hThread);
    if (!::AssignProcessToJobObject(job.Get(), process.Get())) {
        // Taken before TerminateProcess, which may change the last error. The process must be
        // ended by hand here: it is outside the job and would stay suspended.
        const std::string error = LastErrorText();
        ::TerminateProcess(process.Get(), 1);
        throw std::runtime_error("AssignProcessToJobObject: " + error);
    }
    ::ResumeThread(thread.Get());
    // The thread handle was needed only to resume the process and closes on return.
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
    // False covers a failed wait as well as a timeout.
    return ::WaitForSingleObject(process_.Get(), static_cast<DWORD>(Scaled(timeout).count()))
        == WAIT_OBJECT_0;
}

std::optional<DWORD> Process::ExitCode() const
{
    // A zero timeout stays zero when scaled, so this only looks. Asking for the code of a running
    // process would yield STILL_ACTIVE (259), which could pass for a real exit code.
    if (!Wait(Timeout { 0 }))
        return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.Get(), &code);
    return code;
}

void Process::Kill()
{
    ::TerminateJobObject(job_.Get(), 1);
    // Termination is only started by the call above; waiting gives the process time to be gone
    // before the caller goes on.
    Wait();
}

} // namespace uidriver
