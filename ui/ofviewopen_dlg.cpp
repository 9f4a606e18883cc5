#include "ui/ofviewopen_dlg.h"

#include "framework/data_exchange.h"
#include "framework/module_handles.h"
#include "framework/paint_dc.h"
#include "framework/resource_string.h"
#include "res/resource.h"
#include "ui/about_dlg.h"
#include "ui/system_menu.h"

namespace {

// The About item's command; the system keeps the low four bits of a command for itself.
constexpr UINT kAboutCommand = 0x0010;
constexpr UINT kSystemCommandMask = 0xFFF0;

} // namespace

COFViewOpenDlg::COFViewOpenDlg(CWnd* pParent)
    : CDialogEx(IDD_OFVIEWOPEN_DIALOG, pParent)
    , m_bCancel(0)
    , m_hIcon(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME)))
{
}

COFViewOpenDlg::~COFViewOpenDlg() = default;

const fw::MessageMap* COFViewOpenDlg::GetMessageMap() const
{
    static const fw::MessageMapEntry entries[] = {
        fw::OnMessage<&COFViewOpenDlg::OnSysCommand>(WM_SYSCOMMAND),
        fw::OnMessage<&COFViewOpenDlg::OnPaint>(WM_PAINT),
        fw::OnMessage<&COFViewOpenDlg::OnQueryDragIcon>(WM_QUERYDRAGICON),
        fw::OnCommand<&COFViewOpenDlg::OnBnClickedCancel>(BN_CLICKED, IDC_BUTTON_CANCEL),
    };
    static const fw::MessageMap map(CDialogEx::GetMessageMap(), entries);
    return &map;
}

void COFViewOpenDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
}

BOOL COFViewOpenDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();

    // The template has no system-menu style; the item goes into whatever menu the platform gives.
    if (const HMENU systemMenu = ::GetSystemMenu(m_hWnd, FALSE))
        AppendAboutItem(systemMenu, kAboutCommand, LoadResourceString(AfxGetResourceHandle(), IDS_ABOUTBOX));

    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    // The owner-drawn Cancel button writes its text in the dialog's font (none: the system font).
    ::SendMessageW(GetDlgItem(IDC_BUTTON_CANCEL), WM_SETFONT, SendMessage(WM_GETFONT), TRUE);
    return TRUE;
}

void COFViewOpenDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & kSystemCommandMask) == kAboutCommand) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    CDialogEx::OnSysCommand(nID, lParam);
}

void COFViewOpenDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialogEx::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = ::GetSystemMetrics(SM_CXICON);
    const int cyIcon = ::GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    const int x = (rect.right - rect.left - cxIcon + 1) / 2;
    const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    ::DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
}

HCURSOR COFViewOpenDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

void COFViewOpenDlg::OnBnClickedCancel()
{
    ::InterlockedExchange(&m_bCancel, 1);
    ::EnableWindow(GetDlgItem(IDC_BUTTON_CANCEL), FALSE);
}
