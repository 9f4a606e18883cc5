#pragma once
// COFViewOpenDlg: the modeless extraction progress dialog. It shows the progress bar the launcher
// feeds, keeps its icon, offers the About box in its system menu, and turns a click on Cancel into
// the cancel flag that the extraction and the launcher read.
#include "framework/dialogex.h"
#include "framework/progress_ctrl.h"

#include <windows.h>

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
