#pragma once
// COFViewOpenDlg: the extraction progress dialog, with its Cancel button and the About item of its
// system menu.
#include "framework/compatibility.h"
#include "framework/controls.h"

#include <windows.h>

// The About item of a window's system menu.

// Appends a separator and the item (id, text) to menu; nothing when text is empty.
void AppendAboutItem(HMENU menu, UINT id, const char* text);

// COFViewOpenDlg: the modeless extraction progress dialog. It shows the progress bar the launcher
// feeds, keeps its icon, offers the About box in its system menu, and turns a click on Cancel into
// the cancel flag that the extraction and the launcher read.
class COFViewOpenDlg : public CDialogEx {
public:
    explicit COFViewOpenDlg(CWnd* pParent = nullptr);
    ~COFViewOpenDlg() override;

    CProgressCtrl m_progress;
    // 0 until Cancel is clicked, then 1 for good. The extraction threads read it (as the job's cancel
    // flag) while the main thread may write it: an aligned 32-bit value, written with an interlocked
    // operation.
    volatile LONG m_bCancel;
    HICON m_hIcon;

protected:
    const fw::MessageMap* GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnBnClickedCancel();
};
