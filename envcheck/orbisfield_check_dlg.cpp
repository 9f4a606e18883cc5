/*
 * Runs the environment probes and shows what they find, or only returns verdicts while there is no
 * window. A probe fills a CheckReport; DrawReport puts its rows into the report list and its
 * messages into m_arrMessages, which FillMessageList splits into lines. OnInitDialog passes one
 * report through the probes, so the profile path, m_bWin32 and the OpenGL callable must be set
 * before the dialog opens. Custom draw then colours rows by their stored mark, and OnCtlColor
 * colours the message list by m_bAllClear.
 */
#include "envcheck/orbisfield_check_dlg.h"

#include "framework/controls.h"
#include "framework/dialog.h"
#include "base/resources.h"
#include "base/unique_handle.h"
#include "res/resource.h"

#include <commctrl.h>

#include <utility>

namespace {

constexpr int kTitleColumnWidth = 150;
// The first two colours are for report rows, chosen by the row's mark; the other two are for the
// message list, chosen by m_bAllClear.
constexpr COLORREF kErrorRowColour = RGB(255, 0, 0);
constexpr COLORREF kWarningRowColour = RGB(255, 128, 0);
constexpr COLORREF kAllClearColour = RGB(0, 5, 255);
constexpr COLORREF kProblemColour = RGB(255, 5, 0);

} // namespace

// LoadIconW returns a shared icon, which must not be destroyed, so the destructor has nothing to
// do for m_hIcon.
CORBISFIELDCheckDlg::CORBISFIELDCheckDlg()
    : CDialogEx(IDD_ORBISFIELDCHECKDLG)
    , m_bWin32(0)
    , m_hIcon(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME)))
    , m_bAllClear(FALSE)
{
}

CORBISFIELDCheckDlg::~CORBISFIELDCheckDlg() = default;

void CORBISFIELDCheckDlg::SetProfilePath(const char* path) { m_strProfilePath = path; }

// A fresh report for each call makes the verdict that of this probe alone. Without a window its
// rows and messages are dropped with it.
template <typename Probe> CheckResult CORBISFIELDCheckDlg::ProbeAndDraw(Probe probe)
{
    CheckReport report;
    probe(report);
    DrawReport(report);
    return report.verdict;
}

CheckResult CORBISFIELDCheckDlg::CheckOS() { return ProbeAndDraw(ProbeOS); }

CheckResult CORBISFIELDCheckDlg::CheckDisk() { return ProbeAndDraw(ProbeDisk); }

void CORBISFIELDCheckDlg::SetOpenGLProbe(std::function<std::optional<OpenGLInfo>()> probe)
{
    // The callable is kept and called later, so whatever it captures must live as long as this
    // dialog may ask.
    m_openGLProbe = std::move(probe);
}

std::optional<OpenGLInfo> CORBISFIELDCheckDlg::OpenGLAnswer() const
{
    // Calling an empty std::function throws, so an unset probe becomes an empty answer instead.
    return m_openGLProbe ? m_openGLProbe() : std::nullopt;
}

CheckResult CORBISFIELDCheckDlg::CheckOpenGL(CWnd* pTestWnd)
{
    // The window only decides whether the probe is asked at all; it is not handed on. A null
    // pointer, a CWnd without a handle or a destroyed window gives an empty answer.
    const bool window = pTestWnd && pTestWnd->m_hWnd && ::IsWindow(pTestWnd->m_hWnd);
    return ProbeAndDraw(
        [&](CheckReport& report) { ProbeOpenGL(window ? OpenGLAnswer() : std::nullopt, report); });
}

CheckResult CORBISFIELDCheckDlg::CheckDataLimits()
{
    return ProbeAndDraw(
        [this](CheckReport& report) { ProbeDataLimits(m_bWin32 != 0, m_strProfilePath, report); });
}

void CORBISFIELDCheckDlg::DrawReport(const CheckReport& report)
{
    if (!m_hWnd)
        return;
    for (const CheckRow& row : report.rows) {
        // The text and the mark go to the index InsertItem gives back, not to an assumed one.
        const int index = m_listInfo.InsertItem(m_listInfo.GetItemCount(), row.title);
        m_listInfo.SetItemText(index, 1, row.information);
        if (row.mark != 0)
            m_listInfo.SetItemData(index, row.mark);
    }
    m_arrMessages.Append(report.messages);
}

const fw::MessageMap* CORBISFIELDCheckDlg::GetMessageMap() const
{
    using Self = CORBISFIELDCheckDlg;
    // The tables are static, so the returned pointer stays valid after the call. The seven
    // control-colour kinds share one handler, which tells them apart by nCtlColor.
    static const fw::MessageMapEntry entries[] = {
        fw::OnMessage<&Self::OnPaint>(WM_PAINT),
        fw::OnMessage<&Self::OnQueryDragIcon>(WM_QUERYDRAGICON),
        fw::OnNotify<&Self::OnNMCustomdrawListInfo>(NM_CUSTOMDRAW, IDC_LIST_INFO),
        fw::OnMessage<&Self::OnDrawItem>(WM_DRAWITEM),
        fw::OnCtlColor<&Self::OnCtlColor, CTLCOLOR_MSGBOX>(),
        fw::OnCtlColor<&Self::OnCtlColor, CTLCOLOR_EDIT>(),
        fw::OnCtlColor<&Self::OnCtlColor, CTLCOLOR_LISTBOX>(),
        fw::OnCtlColor<&Self::OnCtlColor, CTLCOLOR_BTN>(),
        fw::OnCtlColor<&Self::OnCtlColor, CTLCOLOR_DLG>(),
        fw::OnCtlColor<&Self::OnCtlColor, CTLCOLOR_SCROLLBAR>(),
        fw::OnCtlColor<&Self::OnCtlColor, CTLCOLOR_STATIC>(),
    };
    static const fw::MessageMap map(CDialogEx::GetMessageMap(), entries);
    return &map;
}

void CORBISFIELDCheckDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_INFO, m_listInfo);
    DDX_Control(pDX, IDC_LIST_MESSAGE, m_listMessage);
}

BOOL CORBISFIELDCheckDlg::OnInitDialog()
{
    // The base class goes first: the list members used below need their controls, which
    // DoDataExchange attaches.
    CDialogEx::OnInitDialog();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    m_bmpBanner.Attach(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_BANNER)));
    // DrawReport only appends, so messages collected earlier would otherwise show beside those of
    // this run.
    m_arrMessages.RemoveAll();

    // The header is hidden by the control's style; the columns only give the two widths.
    RECT client {};
    m_listInfo.GetClientRect(&client);
    m_listInfo.InsertColumn(0, LoadResourceString(IDS_COLUMN_TITLE), LVCFMT_LEFT);
    m_listInfo.SetColumnWidth(0, kTitleColumnWidth);
    m_listInfo.InsertColumn(1, LoadResourceString(IDS_COLUMN_INFORMATION), LVCFMT_LEFT);
    // The second column takes what the first leaves: a client 500 pixels wide gives 500 - 150 =
    // 350.
    m_listInfo.SetColumnWidth(1, static_cast<short>(client.right - client.left - kTitleColumnWidth));
    m_listInfo.SetExtendedStyle(m_listInfo.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);

    // With redrawing off, the list is not repainted for each row; the matching TRUE below must be
    // reached, or it stays unpainted.
    m_listInfo.SendMessage(WM_SETREDRAW, FALSE);
    m_listInfo.DeleteAllItems();
    CheckReport report;
    ProbeOS(report);
    ProbeDisk(report);
    // The dialog's own window exists here, so the window test of CheckOpenGL is not needed.
    // Opening the dialog waits until the callable returns.
    ProbeOpenGL(OpenGLAnswer(), report);
    // A problem that forbids starting is all the user needs to know: the data limits are not tested.
    if (report.verdict != CHECK_BLOCKED)
        ProbeDataLimits(m_bWin32 != 0, m_strProfilePath, report);
    DrawReport(report);
    // Only CHECK_BLOCKED takes the OK button away; after a warning the user can still go on.
    if (report.verdict == CHECK_BLOCKED)
        ::ShowWindow(GetDlgItem(IDOK), SW_HIDE);
    ::EnableWindow(m_listInfo.m_hWnd, TRUE);
    m_listInfo.ShowWindow(SW_SHOW);
    m_listInfo.SendMessage(WM_SETREDRAW, TRUE);

    // Must follow DrawReport, which fills m_arrMessages.
    FillMessageList();
    return TRUE;
}

void CORBISFIELDCheckDlg::FillMessageList()
{
    // The absence of messages decides here, not the verdict or the marks of the rows.
    if (m_arrMessages.IsEmpty()) {
        m_listMessage.AddString(LoadResourceString(IDS_ENVIRONMENT_OK));
        m_bAllClear = TRUE;
        return;
    }
    for (int i = 0; i < m_arrMessages.GetSize(); ++i) {
        const CString& message = m_arrMessages[i];
        // Runs of line feeds separate lines; no line is empty.
        int start = 0;
        // For "ab\n\ncd", 6 characters long, Find gives 2 and Mid(0, 2) adds "ab". The feeds at 2
        // and 3 only move start to 4; Find then fails, end becomes 6 and Mid(4, 2) adds "cd".
        while (start < message.GetLength()) {
            if (message.GetAt(start) == '\n') {
                ++start;
                continue;
            }
            // The character at start is no line feed here, so end is greater than start and each
            // pass moves forward.
            int end = message.Find('\n', start);
            if (end < 0)
                end = message.GetLength();
            m_listMessage.AddString(message.Mid(start, end - start));
            start = end;
        }
    }
}

void CORBISFIELDCheckDlg::OnPaint()
{
    if (IsIconic())
        fw::PaintIconCentred(*this, m_hIcon);
    else
        CDialogEx::OnPaint();
}

// Windows uses the same handle type for icons and cursors, so the icon can be returned as it is.
HCURSOR CORBISFIELDCheckDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CORBISFIELDCheckDlg::OnNMCustomdrawListInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    // Custom draw comes in stages: the first answer asks for a notice per item, the second for one
    // per subitem, and the colour is set there. With the default answer at either earlier stage,
    // the subitem stage would not come.
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYSUBITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        // lItemlParam is the item data DrawReport stored. Both columns of a row see the same mark,
        // so the whole row is coloured.
        if (draw->nmcd.lItemlParam == ROW_ERROR) {
            draw->clrText = kErrorRowColour;
            *pResult = CDRF_NEWFONT;
        } else if (draw->nmcd.lItemlParam == ROW_WARNING) {
            draw->clrText = kWarningRowColour;
            *pResult = CDRF_NEWFONT;
        }
        break;
    default:
        break;
    }
}

void CORBISFIELDCheckDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == IDC_BANNER) {
        // The bitmap is copied unscaled from its top-left corner; what lies beyond the button is cut.
        const HDC dc = lpDrawItemStruct->hDC;
        const fw::UniqueMemoryDc memory(::CreateCompatibleDC(dc));
        // The earlier bitmap is selected back before the memory DC goes, since a bitmap can be
        // selected into only one DC at a time and the next repaint needs this one again.
        const HGDIOBJ previous = ::SelectObject(memory.Get(), m_bmpBanner.GetSafeHandle());
        RECT rect {};
        ::GetClientRect(GetDlgItem(IDC_BANNER), &rect);
        ::BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory.Get(), 0, 0,
            SRCCOPY);
        ::SelectObject(memory.Get(), previous);
    }
    CDialogEx::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

HBRUSH CORBISFIELDCheckDlg::OnCtlColor(HDC hDC, HWND hControl, UINT nCtlColor)
{
    // Transparent mode keeps text from filling its own background over the brush returned below.
    // That brush is a stock object and needs no deleting.
    if (nCtlColor == CTLCOLOR_STATIC)
        ::SetBkMode(hDC, TRANSPARENT);
    if (hControl && ::GetDlgCtrlID(hControl) == IDC_LIST_MESSAGE) {
        ::SetTextColor(hDC, m_bAllClear ? kAllClearColour : kProblemColour);
        ::SetBkMode(hDC, TRANSPARENT);
    }
    // The dialog and every control are painted on white.
    return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}
