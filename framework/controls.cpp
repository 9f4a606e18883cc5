/*
 * Turns list-view calls into narrow messages sent to m_hWnd. Sending is synchronous, so the stack
 * structures passed by pointer last until the control has read or filled them. InsertItem supplies
 * a row's first text and SetItemText the texts of its other columns. A separate helper paints the
 * icon of a minimised window.
 */
#include "framework/controls.h"

#include <commctrl.h>

namespace {

// The list view's narrow-text messages take a writable pointer but never write through it.
char* TextArgument(const char* text) { return const_cast<char*>(text ? text : ""); }

} // namespace

int CListCtrl::GetItemCount() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

int CListCtrl::InsertColumn(int nCol, const char* lpszColumnHeading, int nFormat)
{
    LVCOLUMNA column {};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.fmt = nFormat;
    column.pszText = TextArgument(lpszColumnHeading);
    return static_cast<int>(::SendMessageA(
        m_hWnd, LVM_INSERTCOLUMNA, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&column)));
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
}

int CListCtrl::InsertItem(int nItem, const char* lpszItem)
{
    LVITEMA item {};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.pszText = TextArgument(lpszItem);
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, const char* lpszText)
{
    // No mask is set: this message takes the row from wParam and uses the structure just for
    // iSubItem and the text.
    LVITEMA item {};
    item.iSubItem = nSubItem;
    item.pszText = TextArgument(lpszText);
    return static_cast<BOOL>(::SendMessageA(
        m_hWnd, LVM_SETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    LVITEMA item {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    // The structure starts zeroed, so a failed read returns 0, the same as an item whose stored
    // data is 0.
    LVITEMA item {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    ::SendMessageA(m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return static_cast<DWORD_PTR>(item.lParam);
}

BOOL CListCtrl::DeleteAllItems()
{
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_DELETEALLITEMS, 0, 0));
}

DWORD CListCtrl::GetExtendedStyle() const
{
    return static_cast<DWORD>(::SendMessageA(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    // The 0 in wParam makes the control replace its whole extended style. To add one bit, combine
    // it with the result of GetExtendedStyle first.
    return static_cast<DWORD>(::SendMessageA(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle));
}

namespace fw {

void PaintIconCentred(CWnd& window, HICON icon)
{
    CPaintDC dc(&window);
    window.SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = ::GetSystemMetrics(SM_CXICON);
    const int cyIcon = ::GetSystemMetrics(SM_CYICON);
    RECT rect;
    window.GetClientRect(&rect);
    // The added 1 rounds an odd gap up: with a 32-pixel icon, a client width of 37 gives (37 - 32
    // + 1) / 2 = 3, and 36 gives 2.
    const int x = (rect.right - rect.left - cxIcon + 1) / 2;
    const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    ::DrawIcon(dc.GetSafeHdc(), x, y, icon);
}

} // namespace fw
