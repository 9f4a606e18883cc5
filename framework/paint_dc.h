#pragma once
// CPaintDC: the device context of one WM_PAINT, from BeginPaint to EndPaint.
#include "framework/wnd.h"

#include <windows.h>

class CPaintDC {
public:
    explicit CPaintDC(CWnd* pWnd)
        : m_hWnd(pWnd->m_hWnd)
    {
        m_hDC = ::BeginPaint(m_hWnd, &m_ps);
    }
    ~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }

    HDC m_hDC = nullptr;
    PAINTSTRUCT m_ps {};

private:
    HWND m_hWnd;
};
