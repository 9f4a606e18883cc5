#pragma once
// CORBISFIELDCheckDlg: the environment check's dialog. Its Check* members run one probe each
// (check_report.h): without a window they only give its verdict, with one (the modal dialog) they also
// draw its rows and messages, from which the user may start the viewer or must close.
#include "envcheck/check_report.h"
#include "envcheck/opengl_answer.h"

#include "framework/compatibility.h"
#include "framework/controls.h"
#include "base/cstring.h"

#include <windows.h>

#include <functional>
#include <optional>

class CORBISFIELDCheckDlg : public CDialogEx {
public:
    CORBISFIELDCheckDlg();
    ~CORBISFIELDCheckDlg() override;

    // Inputs of the data-limits probe, set by the launcher: the extracted data profile (null: none).
    void SetProfilePath(const char* path);

    CheckResult CheckOS();
    // Reports the free space of the Windows drive; never finds a problem.
    CheckResult CheckDisk();
    // The OpenGL probe's answer, asked for by both runs of the probes (unset: no context can be made).
    void SetOpenGLProbe(std::function<std::optional<OpenGLInfo>()> probe);
    // Tests OpenGL for pTestWnd (null: no window, so no context) through the OpenGL probe.
    CheckResult CheckOpenGL(CWnd* pTestWnd);
    // Only for the 32-bit viewer (m_bWin32): the data set's size and the free memory.
    CheckResult CheckDataLimits();

    // Fills the message list from m_arrMessages, one line per line of each message.
    void FillMessageList();

    CListCtrl m_listInfo;
    CListBox m_listMessage;
    CBitmap m_bmpBanner;
    CString m_strProfilePath;
    BYTE m_bWin32;
    HICON m_hIcon;
    CStringArray m_arrMessages;
    // No message was collected: the message list is written in blue instead of red.
    BOOL m_bAllClear;

protected:
    const fw::MessageMap* GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnNMCustomdrawListInfo(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    HBRUSH OnCtlColor(HDC hDC, HWND hControl, UINT nCtlColor);

    // With a window: the report's rows at the end of the list, its messages after the collected ones.
    void DrawReport(const CheckReport& report);
    // Runs one probe on a report of its own, draws it and returns its verdict.
    template <typename Probe> CheckResult ProbeAndDraw(Probe probe);
    std::optional<OpenGLInfo> OpenGLAnswer() const;

    std::function<std::optional<OpenGLInfo>()> m_openGLProbe;
};
