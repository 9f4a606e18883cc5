#include "ui/ofviewopen_dlg.h"

#include "framework/controls.h"
#include "framework/dialog.h"
#include "base/resources.h"
#include "res/resource.h"
#include "ui/about_dlg.h"

void AppendAboutItem(HMENU menu, UINT id, const char* text)
{
    // Tested before the separator is added, so a missing text leaves no stray line in the menu.
    if (!text || !*text)
        return;
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, id, text);
}

namespace {

// The About item's command; the system keeps the low four bits of a command for itself.
constexpr UINT kAboutCommand = 0x0010;
// Clears those low bits before comparing: 0x0013 & 0xFFF0 gives 0x0010, the About command.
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
    // Static, so the table and map are built on the first call and shared by all instances; the
    // map holds on to the entries and must not outlive them.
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
    // The base class goes first, before this class adds its own setup.
    CDialogEx::OnInitDialog();

    // The template has no system-menu style; the item goes into whatever menu the platform gives.
    if (const HMENU systemMenu = ::GetSystemMenu(m_hWnd, FALSE))
        AppendAboutItem(systemMenu, kAboutCommand, LoadResourceString(IDS_ABOUTBOX));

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
    // Moving, closing and the other system commands must reach the base class, or the window would
    // stop responding to them.
    CDialogEx::OnSysCommand(nID, lParam);
}

void COFViewOpenDlg::OnPaint()
{
    // A minimised window gets its icon drawn by hand; otherwise the base class paints.
    if (IsIconic())
        fw::PaintIconCentred(*this, m_hIcon);
    else
        CDialogEx::OnPaint();
}

HCURSOR COFViewOpenDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

// Raises the flag before disabling the button, so no second click is needed or possible. It
// neither closes the window nor waits for the extraction.
void COFViewOpenDlg::OnBnClickedCancel()
{
    ::InterlockedExchange(&m_bCancel, 1);
    ::EnableWindow(GetDlgItem(IDC_BUTTON_CANCEL), FALSE);
}
