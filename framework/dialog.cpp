#include "framework/dialog.h"

#include "framework/common_controls.h"
#include "framework/mfc_button.h"
#include "base/resources.h"
#include "framework/winapp.h"
#include "framework/wnd.h"

#include <cstring>
#include <utility>

namespace {

// Messages whose answer a dialog procedure returns itself instead of through DWLP_MSGRESULT.
bool AnswersDirectly(UINT message)
{
    // For a WM_CTLCOLOR message, for example, the return value is the brush itself; placed in
    // DWLP_MSGRESULT it would not be picked up.
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

// An owner-drawn control of the framework draws itself: the owner hands it the request.
bool ReflectDrawItem(LPARAM lParam)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // A zero answer means the control did not take the request, and the callers then carry on as
    // if it were unhandled.
    return item && item->CtlType == ODT_BUTTON
        && ::SendMessageW(item->hwndItem, fw::kReflectedDrawItem, 0, lParam) != 0;
}

} // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;
    if (const HWND control = pDX->m_pDlgWnd->GetDlgItem(nIDC))
        rControl.SubclassWindow(control);
}

namespace fw {

namespace {

// Reads a little-endian field at data[offset] if it lies wholly before size.
template <typename T> bool ReadField(const BYTE* data, std::size_t size, std::size_t offset, T& value)
{
    // The order of the tests matters: with offset past size, the unsigned subtraction would wrap
    // to a huge number and let the read through.
    if (offset > size || size - offset < sizeof(T))
        return false;
    std::memcpy(&value, data + offset, sizeof(T));
    return true;
}

} // namespace

std::vector<DialogInitRecord> ParseDialogInitData(const BYTE* data, std::size_t size)
{
    std::vector<DialogInitRecord> records;
    std::size_t offset = 0;
    for (;;) {
        DialogInitRecord record {};
        if (!ReadField(data, size, offset, record.controlId) || record.controlId == 0)
            break;
        if (!ReadField(data, size, offset + 2, record.message)
            || !ReadField(data, size, offset + 4, record.length))
            break;
        // The header takes 2 + 2 + 4 bytes. For a record at offset 0 with length 3, the data spans
        // bytes 8 to 10 and the next record starts at 11. There is no padding, so fields can be
        // unaligned and are copied with memcpy.
        offset += 8;
        if (record.length > size - offset)
            break;
        // The record borrows this pointer, so it is valid for as long as the caller's data is.
        record.data = data + offset;
        offset += record.length;
        records.push_back(record);
    }
    return records;
}

void ApplyDialogInitData(HWND dialog, HMODULE module, UINT templateId)
{
    const HRSRC info
        = ::FindResourceW(module, MAKEINTRESOURCEW(templateId), MAKEINTRESOURCEW(kDialogInitResourceType));
    const HGLOBAL loaded = info ? ::LoadResource(module, info) : nullptr;
    const auto* data = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (!data)
        return;
    for (const DialogInitRecord& record : ParseDialogInitData(data, ::SizeofResource(module, info))) {
        // The data may hold other messages for other kinds of controls; none of ours needs them.
        if (record.message != kInitControlMessage)
            continue;
        if (const HWND control = ::GetDlgItem(dialog, record.controlId))
            ::SendMessageW(control, record.message, record.length, reinterpret_cast<LPARAM>(record.data));
    }
}

} // namespace fw

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate)
    , m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog()
{
    // Destroyed while this is still a dialog, so the window's last messages find a whole object.
    DestroyWindow();
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    m_bModal = false;
    // Must come before the window is made: a template that names an unregistered control class can
    // make the creation fail.
    fw::RegisterControlClasses();
    return ::CreateDialogParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDTemplate),
               pParentWnd ? pParentWnd->m_hWnd : nullptr, DialogProc, reinterpret_cast<LPARAM>(this))
        != nullptr;
}

INT_PTR CDialog::DoModal()
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner)
        if (const CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
            owner = app->m_pMainWnd->m_hWnd;
    m_bModal = true;
    fw::RegisterControlClasses();
    return ::DialogBoxParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_nIDTemplate), owner, DialogProc,
        reinterpret_cast<LPARAM>(this));
}

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate != FALSE);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    // Runs before the exchange, so the controls already have their stored settings when
    // DoDataExchange binds members to them.
    fw::ApplyDialogInitData(m_hWnd, AfxGetResourceHandle(), m_nIDTemplate);
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) { }

void CDialog::OnOK()
{
    // The system's EndDialog is for modal dialogs; a modeless one has to be closed with
    // DestroyWindow, which is left to its owner.
    if (m_bModal)
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    if (m_bModal)
        EndDialog(IDCANCEL);
}

const fw::MessageMap* CDialog::GetMessageMap() const
{
    static const fw::MessageMapEntry entries[] = {
        fw::OnCommand<&CDialog::OnOK>(BN_CLICKED, IDOK),
        fw::OnCommand<&CDialog::OnCancel>(BN_CLICKED, IDCANCEL),
    };
    static const fw::MessageMap map(CWnd::GetMessageMap(), entries);
    return &map;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // No exception leaves the procedure: a handler that throws leaves the message to the system.
    try {
        if (message == WM_INITDIALOG) {
            auto* dialog = reinterpret_cast<CDialog*>(lParam);
            ::SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
            // Set before OnInitDialog, which needs the handle to reach the controls.
            dialog->m_hWnd = hWnd;
            return dialog->OnInitDialog();
        }
        // Messages before WM_INITDIALOG (WM_SETFONT, ...) find no object yet.
        auto* dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
        // The exchange clears the flag as it reads it, so one question from DefDlgProcW is
        // declined and messages sent during the rest of the default handling still reach the
        // handlers.
        if (!dialog || std::exchange(dialog->m_bRunningDefault, false))
            return FALSE;
        // The slot is emptied before OnWindowGone runs, so a later message finds no object.
        if (message == WM_NCDESTROY) {
            ::SetWindowLongPtrW(hWnd, DWLP_USER, 0);
            dialog->OnWindowGone();
            return FALSE;
        }
        return dialog->Dispatch(message, wParam, lParam);
    } catch (...) {
        return FALSE;
    }
}

LRESULT CDialog::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRAWITEM && ReflectDrawItem(lParam))
        return TRUE;
    // DefDlgProcW first calls DialogProc with the same message. The flag makes that call return
    // FALSE; without it the handler could be entered again and again.
    m_bRunningDefault = true;
    const LRESULT result = ::DefDlgProcW(m_hWnd, message, wParam, lParam);
    // Reset here as well, in case DefDlgProcW did not ask; a flag left set would make the next
    // message go unhandled.
    m_bRunningDefault = false;
    return result;
}

INT_PTR CDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // With no handler, FALSE lets the dialog manager do its default work, unless a button has just
    // drawn itself.
    if (!OnWndMsg(message, wParam, lParam, result))
        return message == WM_DRAWITEM && ReflectDrawItem(lParam);
    if (AnswersDirectly(message))
        return result;
    ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
    // TRUE makes the dialog manager return the value just stored; after FALSE it would run its
    // default processing instead.
    return TRUE;
}
