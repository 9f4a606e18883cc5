#pragma once
// Data exchange between a dialog's members and its controls.
class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, bool bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate)
        , m_pDlgWnd(pDlgWnd)
    {
    }

    const bool m_bSaveAndValidate;
    CWnd* const m_pDlgWnd;
};

// Binds rControl to the dialog's control nIDC, once: the control window is subclassed and rControl
// holds its handle until the window is destroyed. A missing control leaves rControl without a window.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
