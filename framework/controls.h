#pragma once
// The small control classes and drawing helpers of the window layer, each a thin wrapper over one
// system control or GDI object. Texts are narrow and sent as such, so the system converts them.
#include "base/unique_handle.h"
#include "framework/wnd.h"

#include <windows.h>
#include <commctrl.h>

// CListBox: a list-box control with narrow texts (sent as such, so the system converts them).
class CListBox : public CWnd {
public:
    // Appends (or, in a sorted list, inserts) a line; its index, or LB_ERR / LB_ERRSPACE.
    int AddString(const char* lpszItem)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)));
    }
    int GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0)); }
};

// CListCtrl: a list-view control ("SysListView32") in report view, with narrow texts.
class CListCtrl : public CWnd {
public:
    int GetItemCount() const;
    int InsertColumn(int nCol, const char* lpszColumnHeading, int nFormat = LVCFMT_LEFT);
    BOOL SetColumnWidth(int nCol, int cx);
    // Inserts an item with its text in column 0; its index, or -1.
    int InsertItem(int nItem, const char* lpszItem);
    BOOL SetItemText(int nItem, int nSubItem, const char* lpszText);
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL DeleteAllItems();
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD dwNewStyle);
};

// CProgressCtrl: a progress bar control ("msctls_progress32"). Its owner talks to it with the
// control's own messages (PBM_SETRANGE32, PBM_SETPOS) sent to m_hWnd.
class CProgressCtrl : public CWnd { };

// CBitmap: owns one GDI bitmap.
class CBitmap {
public:
    // Takes ownership of the bitmap (after freeing one held before); FALSE for a null handle.
    BOOL Attach(HBITMAP bitmap)
    {
        bitmap_.Reset(bitmap);
        return bitmap != nullptr;
    }
    HBITMAP GetSafeHandle() const { return static_cast<HBITMAP>(bitmap_.Get()); }

private:
    fw::UniqueGdiObject bitmap_;
};

// CPaintDC: the device context of one WM_PAINT, from BeginPaint to EndPaint.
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

// Painting a minimised dialog: its icon in the middle of the client area.
namespace fw {

// Inside WM_PAINT of an iconic window: erases the icon's background and draws `icon` centred.
void PaintIconCentred(CWnd& window, HICON icon);

} // namespace fw
