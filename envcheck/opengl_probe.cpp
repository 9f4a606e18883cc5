#include "envcheck/opengl_probe.h"

#include "framework/message_pump.h"
#include "framework/winapp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Holds a whole answer, so that the probe never waits for the launcher to read.
constexpr DWORD kPipeBufferBytes = 64 * 1024;
static_assert(kMaxOpenGLAnswerSize < kPipeBufferBytes);

// The one handle a child process may inherit, and nothing else of this process.
class InheritOnly {
public:
    explicit InheritOnly(HANDLE& handle)
    {
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        buffer_.resize(size);
        list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer_.data());
        if (!::InitializeProcThreadAttributeList(list_, 1, 0, &size)) {
            list_ = nullptr;
            return;
        }
        if (!::UpdateProcThreadAttribute(
                list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &handle, sizeof handle, nullptr, nullptr)) {
            ::DeleteProcThreadAttributeList(list_);
            list_ = nullptr;
        }
    }
    ~InheritOnly()
    {
        if (list_)
            ::DeleteProcThreadAttributeList(list_);
    }
    InheritOnly(const InheritOnly&) = delete;
    InheritOnly& operator=(const InheritOnly&) = delete;

    LPPROC_THREAD_ATTRIBUTE_LIST Get() const { return list_; }

private:
    std::vector<char> buffer_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

// A job that ends the probe when the launcher's last handle to it closes, however the launcher ends.
HANDLE MakeProbeJob()
{
    fw::UniqueKernelHandle job(::CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job
        || !::SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits))
        return nullptr;
    return job.Release();
}

// What the ended probe left in the pipe: reads only bytes already there, so it never waits.
std::string ReadAvailable(HANDLE pipe)
{
    DWORD available = 0;
    if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
        return std::string();
    // One byte more than any answer holds, so that an overlong one is seen as such.
    std::string bytes(available < kMaxOpenGLAnswerSize ? available : kMaxOpenGLAnswerSize + 1, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        DWORD read = 0;
        if (!::ReadFile(
                pipe, bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled), &read, nullptr)
            || read == 0)
            break;
        filled += read;
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace

OpenGLProbe::OpenGLProbe()
{
    m_startTick = ::GetTickCount64();
    Start();
}

OpenGLProbe::~OpenGLProbe()
{
    if (m_process)
        ::TerminateProcess(m_process.Get(), ERROR_TIMEOUT);
}

void OpenGLProbe::Start()
{
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, nullptr, kPipeBufferBytes))
        return;
    m_answerPipe.Reset(readEnd);
    // Closed here once the probe has its copy: the pipe then ends when the probe does.
    const fw::UniqueKernelHandle answerEnd(writeEnd);
    const InheritOnly inherit(writeEnd);
    if (!inherit.Get() || !::SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
        return;

    const std::wstring program = fw::ModulePathW(nullptr);
    std::wstring commandLine = L"\"" + program + L"\" ";
    for (const char* c = kOpenGLProbeSwitch; *c != '\0'; ++c)
        commandLine += static_cast<wchar_t>(*c);
    commandLine += L" " + std::to_wstring(reinterpret_cast<std::uintptr_t>(writeEnd));

    STARTUPINFOEXW startup {};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = inherit.Get();
    PROCESS_INFORMATION started {};
    // Suspended until it is in its job, so that no moment of it outlives the launcher.
    if (program.empty()
        || !::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
            CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo,
            &started))
        return;
    m_process.Reset(started.hProcess);
    const fw::UniqueKernelHandle thread(started.hThread);
    // Where the system refuses a job (a launcher already in one that forbids more), the probe still ends
    // with the launcher's run, only not with a launcher that is killed.
    m_job.Reset(MakeProbeJob());
    if (m_job && !::AssignProcessToJobObject(m_job.Get(), m_process.Get()))
        m_job.Reset();
    if (::ResumeThread(thread.Get()) == static_cast<DWORD>(-1)) {
        ::TerminateProcess(m_process.Get(), ERROR_TIMEOUT);
        m_process.Reset();
    }
}

const std::optional<OpenGLInfo>& OpenGLProbe::Answer()
{
    if (!m_collected) {
        if (m_process) {
            const ULONGLONG elapsed = ::GetTickCount64() - m_startTick;
            const DWORD left = elapsed < kTimeLimitMs ? static_cast<DWORD>(kTimeLimitMs - elapsed) : 0;
            fw::WaitDispatchingMessages(m_process.Get(), left);
        }
        Collect();
    }
    return m_answer;
}

void OpenGLProbe::Collect()
{
    m_collected = true;
    if (m_process) {
        // A probe still running has hung, or has answered and hangs on its way out: what it wrote counts.
        ::TerminateProcess(m_process.Get(), ERROR_TIMEOUT);
        ::WaitForSingleObject(m_process.Get(), kTimeLimitMs);
        m_process.Reset();
    }
    m_job.Reset();
    if (m_answerPipe)
        m_answer = DecodeOpenGLAnswer(ReadAvailable(m_answerPipe.Get()));
    m_answerPipe.Reset();
}
