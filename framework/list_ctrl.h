#pragma once
// CListCtrl: a list-view control ("SysListView32") in report view, with narrow texts.
#include "framework/wnd.h"

#include <windows.h>

#include <commctrl.h>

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
