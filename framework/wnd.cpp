/*
 * Ties a CWnd to a window handle and runs message-map handlers on its behalf. OnWndMsg records the
 * message on its own stack before calling the handler, and Default reads that record to run the
 * system's handling with the same parameters. For a subclassed window, SubclassProc watches for
 * the end and has OnWindowGone forget the handle.
 */
#include "framework/wnd.h"

#include "framework/common_controls.h"
#include "framework/winapp.h"

#include <utility>

CWnd::~CWnd() { DestroyWindow(); }

BOOL CWnd::DestroyWindow()
{
    // The window's last message clears m_hWnd.
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // The handle is stored only once the subclass is in place: without it nothing here would clear
    // m_hWnd when the control goes.
    if (!fw::SetWindowSubclass(hWnd, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this)))
        return FALSE;
    m_hWnd = hWnd;
    return TRUE;
}

LRESULT CALLBACK CWnd::SubclassProc(
    HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
{
    if (message == WM_NCDESTROY) {
        fw::RemoveWindowSubclass(hWnd, SubclassProc, 0);
        reinterpret_cast<CWnd*>(self)->OnWindowGone();
    }
    return fw::DefSubclassProc(hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    CurrentMessage* current = m_pCurrentMsg;
    if (!current)
        return 0;
    // The kept result answers a second call without handling the message twice.
    if (!current->defaultRan) {
        current->defaultResult = DefaultHandling(current->message, current->wParam, current->lParam);
        current->defaultRan = true;
    }
    return current->defaultResult;
}

LRESULT CWnd::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const fw::MessageHandler handler = fw::FindHandler(GetMessageMap(), message, wParam, lParam);
    if (!handler)
        return false;
    // Messages sent from inside a handler nest: each keeps its own record, also when a handler throws.
    struct Scope {
        CurrentMessage*& slot;
        CurrentMessage* outer;
        ~Scope() { slot = outer; }
    };
    CurrentMessage current { message, wParam, lParam };
    const Scope scope { m_pCurrentMsg, std::exchange(m_pCurrentMsg, &current) };
    const std::optional<LRESULT> answer = handler(*this, wParam, lParam);
    // Without an answer and without a call to Default, the result is 0.
    result = answer ? *answer : current.defaultResult;
    return true;
}

void CWnd::OnWindowGone()
{
    m_hWnd = nullptr;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
}
