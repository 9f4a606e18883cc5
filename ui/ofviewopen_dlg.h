#pragma once
// COFViewOpenDlg: the modeless extraction progress dialog. It shows the progress bar the launcher
// feeds, keeps its icon, offers the About box in its system menu, and turns a click on Cancel into
// the cancel flag that the extraction and the launcher read.
#include "framework/dialogex.h"
#include "framework/progress_ctrl.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

class COFViewOpenDlg : public CDialogEx {
public:
    explicit COFViewOpenDlg(CWnd* pParent = nullptr);
    ~COFViewOpenDlg() override;

    CProgressCtrl m_progress;
    // 0 until Cancel is clicked, then 1 for good. The extraction threads read it while the main thread
    // may write it, so it is atomic (a plain aligned 32-bit value underneath).
    std::atomic<std::int32_t> m_bCancel;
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
