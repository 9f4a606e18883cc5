#pragma once
// CDialog, a dialog from a template of the resource module, with the dialog initialisation data that
// reaches its controls and the data exchange that binds members to them.
#include "framework/wnd.h"

#include <windows.h>

#include <cstddef>
#include <vector>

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

// Dialog initialisation data: a resource of type 240 with the number of a dialog template, holding
// records of (control id, message, length, data) that end with a control id of 0. Records with the
// control-initialisation message carry settings for the framework's own controls.
namespace fw {

constexpr WORD kDialogInitResourceType = 240;
// wParam: length of the data, lParam: the data (not NUL-terminated).
constexpr UINT kInitControlMessage = 0x037C;

struct DialogInitRecord {
    WORD controlId;
    WORD message;
    const BYTE* data;
    DWORD length;
};

// The records of data[0..size) before the end mark. A record that would reach past the end ends the
// list without being taken.
std::vector<DialogInitRecord> ParseDialogInitData(const BYTE* data, std::size_t size);

// Sends each control-initialisation record of template templateId's data in module to its control.
void ApplyDialogInitData(HWND dialog, HMODULE module, UINT templateId);

} // namespace fw

// CDialog: a dialog made from a template of the resource module, either modeless (Create) or modal
// (DoModal). When its window initialises, the template's dialog initialisation data reaches the
// controls and the data exchange binds the members to them.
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

    // The framework's owner-drawn controls draw themselves; everything else goes to the dialog manager.
    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    bool m_bModal = false;
    // The dialog manager asks the dialog procedure first: while a handler runs the default handling of
    // its own message, that question is answered "not handled".
    bool m_bRunningDefault = false;
};
