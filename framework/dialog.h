#pragma once
// CDialog: a dialog made from a template of the resource module, either modeless (Create) or modal
// (DoModal). When its window initialises, the template's dialog initialisation data reaches the
// controls and the data exchange binds the members to them.
#include "framework/wnd.h"

#include <windows.h>

class CDataExchange;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Makes the modeless dialog window; it shows only if the template says so.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Runs the dialog until EndDialog; its result, or -1 when the window could not be made. Without a
    // parent the application's main window, if any, owns the dialog.
    INT_PTR DoModal();

    // Ends a modal dialog with the given result.
    void EndDialog(int nResult);

    // Runs DoDataExchange: FALSE moves the members' data into the controls, TRUE back.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Applies the initialisation data and runs the data exchange; TRUE lets the system give the focus
    // to the first control.
    virtual BOOL OnInitDialog();

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

    // IDOK and IDCANCEL (Enter, Escape, the close box) end a modal dialog; a modeless one stays.
    virtual void OnOK();
    virtual void OnCancel();

    const fw::MessageMap* GetMessageMap() const override;

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    bool m_bModal = false;
};
