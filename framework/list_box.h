#pragma once
// CListBox: a list-box control with narrow texts (sent as such, so the system converts them).
#include "framework/wnd.h"

#include <windows.h>

class CListBox : public CWnd {
public:
    // Appends (or, in a sorted list, inserts) a line; its index, or LB_ERR / LB_ERRSPACE.
    int AddString(const char* lpszItem)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)));
    }
    int GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0)); }
};
