#include "session/session_end_watch.h"

#include "launch/launch_names.h"
#include "base/resources.h"
#include "res/resource.h"

#include <string>
#include <utility>

namespace {

// The last of the range the system keeps for applications (ordinary programs have 0x280).
constexpr DWORD kLastShutdownLevel = 0x100;

// Shows the reason while the launcher holds the session's end, and withdraws it, whatever way the
// clean-up leaves.
class ShutdownBlockReason {
public:
    ShutdownBlockReason(HWND window, const std::wstring& reason)
        : m_window(::ShutdownBlockReasonCreate(window, reason.c_str()) ? window : nullptr)
    {
    }
    ~ShutdownBlockReason()
    {
        if (m_window)
            ::ShutdownBlockReasonDestroy(m_window);
    }
    ShutdownBlockReason(const ShutdownBlockReason&) = delete;
    ShutdownBlockReason& operator=(const ShutdownBlockReason&) = delete;

private:
    HWND m_window;
};

ATOM RegisterWatchClass(WNDPROC procedure)
{
    WNDCLASSA windowClass {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = AfxGetInstanceHandle();
    windowClass.lpszClassName = kSessionEndWindowClass;
    return ::RegisterClassA(&windowClass);
}

} // namespace

SessionEndWatch::SessionEndWatch(std::function<void()> onEnd)
    : m_onEnd(std::move(onEnd))
{
    // Without the later turn the launcher would still clean up, only with a viewer that may not have ended.
    ::SetProcessShutdownParameters(kLastShutdownLevel, 0);
    static const ATOM windowClass = RegisterWatchClass(WindowProc);
    // Top-level, not message-only: only top-level windows hear the session's end.
    m_window.Reset(::CreateWindowExA(0, MAKEINTATOM(windowClass), "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
        AfxGetInstanceHandle(), this));
}

LRESULT CALLBACK SessionEndWatch::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* watch = reinterpret_cast<SessionEndWatch*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_QUERYENDSESSION:
        // The launcher never refuses: what it must do, it does when the end comes.
        return TRUE;
    case WM_ENDSESSION:
        if (watch)
            watch->OnEndSession(static_cast<BOOL>(wParam));
        return 0;
    default:
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

void SessionEndWatch::OnEndSession(BOOL ending)
{
    // A session another program kept going changes nothing; the clean-up's own waits dispatch messages,
    // and a second end must not start it again.
    if (!ending || m_ended)
        return;
    m_ended = true;
    const ShutdownBlockReason reason(
        m_window.Get(), LoadResourceWideString(AfxGetResourceHandle(), IDS_SESSION_END_REASON));
    try {
        m_onEnd();
    } catch (...) {
        // No exception may leave a window procedure; what stays is reclaimed by the next run.
    }
}
