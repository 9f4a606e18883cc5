#pragma once
// CWnd: a window seen from the framework. The object owns its window: destroying the object destroys
// the window if it still exists, and the handle becomes null as soon as the window is gone.
#include "framework/message_map.h"

#include <windows.h>

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    HWND GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL DestroyWindow();

    // Binds an existing window (a dialog's control) to this object, which forgets the handle when the
    // window is destroyed. The control's messages still go to its own procedure only: no message map of
    // this object sees them.
    BOOL SubclassWindow(HWND hWnd);

    HWND m_hWnd = nullptr;

protected:
    // Inside a handler: runs the system's default handling of the message being handled, once, and
    // returns its result; a handler that returns nothing answers the message with it.
    LRESULT Default();

    // The system's default handling of one message for this kind of window.
    virtual LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

    // Default handling of the messages whose handlers a derived class may extend.
    void OnPaint() { Default(); }
    void OnSysCommand(UINT, LPARAM) { Default(); }
    void OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }

    // Runs the handler the message map holds for the message. False when there is none; otherwise result
    // holds the handler's answer.
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // The window is being destroyed: forget its handle and stop being the application's main window.
    void OnWindowGone();

private:
    static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool defaultRan = false;
        LRESULT defaultResult = 0;
    };
    CurrentMessage* m_pCurrentMsg = nullptr;
};
