/*
 * Attaches control objects to a dialog's windows; a repeated exchange skips an object that already
 * holds a handle.
 */
#include "framework/data_exchange.h"

#include "framework/wnd.h"

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;
    if (const HWND control = pDX->m_pDlgWnd->GetDlgItem(nIDC))
        rControl.SubclassWindow(control);
}
