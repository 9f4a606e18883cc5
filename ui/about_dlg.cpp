/*
 * Names the dialog template and leaves messages and data exchange to CDialogEx as they are.
 */
#include "ui/about_dlg.h"

#include "res/resource.h"

CAboutDlg::CAboutDlg()
    : CDialogEx(IDD_ABOUTBOX)
{
}

CAboutDlg::~CAboutDlg() = default;

const fw::MessageMap* CAboutDlg::GetMessageMap() const { return CDialogEx::GetMessageMap(); }

void CAboutDlg::DoDataExchange(CDataExchange* pDX) { CDialogEx::DoDataExchange(pDX); }
