/*
 * Runs a routine on its own thread and waits for that thread before closing its handle. Wait and
 * the destructor share m_ended: once an end has been seen, neither waits again. Moving is built on
 * Swap, so the handle and the state describing it travel together.
 */
#include "framework/worker.h"

#include "base/system_library.h"

#include <utility>

namespace fw {
namespace {

// Looked up, not linked: Windows 10 1607 brought it, and a thread without a name runs all the same.
void NameThread(HANDLE thread, const wchar_t* name)
{
    using SetThreadDescriptionFunction = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    // kernel32 is loaded in every Windows process, so its handle needs neither a check nor a
    // release.
    const auto setThreadDescription = GetProcAddressAs<SetThreadDescriptionFunction>(
        ::GetModuleHandleA("kernel32"), "SetThreadDescription");
    if (setThreadDescription)
        setThreadDescription(thread, name);
}

} // namespace

WaitEnd WaitForThreadEnd(HANDLE thread, DWORD timeoutMs, const WaitTick& tick)
{
    const WaitEnd end = WaitDispatchingMessages(thread, timeoutMs, tick);
    // A time-out is an answer too and is returned as it is; only a failed wait goes on to the
    // plain one.
    if (end != WaitEnd::Failed)
        return end;
    switch (::WaitForSingleObject(thread, timeoutMs)) {
    case WAIT_OBJECT_0:
        return WaitEnd::Object;
    case WAIT_TIMEOUT:
        return WaitEnd::Timeout;
    default:
        return WaitEnd::Failed;
    }
}

Worker::Worker(LPTHREAD_START_ROUTINE routine, LPVOID parameter, const wchar_t* name)
    : m_thread(::CreateThread(nullptr, 0, routine, parameter, 0, nullptr))
{
    // IsValid makes no system call, so GetLastError below still holds the reason CreateThread
    // left.
    m_started = m_thread.IsValid();
    if (!m_started)
        m_startError = ::GetLastError();
    else if (name)
        NameThread(m_thread.Get(), name);
}

Worker::~Worker()
{
    // Closing a thread's handle does not stop the thread, so the wait has to come before the
    // member closes it.
    if (m_thread && !m_ended)
        ::WaitForSingleObject(m_thread.Get(), INFINITE);
}

// The members start at their defaults, so the swap leaves other as an empty worker.
Worker::Worker(Worker&& other) noexcept { Swap(other); }

Worker& Worker::operator=(Worker&& other) noexcept
{
    // The thread this worker had is waited for as the temporary goes.
    Worker(std::move(other)).Swap(*this);
    return *this;
}

void Worker::Swap(Worker& other) noexcept
{
    std::swap(m_thread, other.m_thread);
    std::swap(m_started, other.m_started);
    std::swap(m_ended, other.m_ended);
    std::swap(m_startError, other.m_startError);
}

WaitEnd Worker::Wait(DWORD timeoutMs, const WaitTick& tick)
{
    if (!m_thread || m_ended)
        return WaitEnd::Object;
    const WaitEnd end = WaitForThreadEnd(m_thread.Get(), timeoutMs, tick);
    // After a time-out or a failure the flag stays false, so a later Wait or the destructor still
    // waits.
    if (end == WaitEnd::Object)
        m_ended = true;
    return end;
}

} // namespace fw
